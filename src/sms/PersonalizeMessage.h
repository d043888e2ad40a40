// The message placeholders filled for each recipient just before sending:
// "[[성명]]" the recipient's name, "[[나이]]" the age counted the Korean way.
// Texts are CP949 bytes.
#pragma once

#include <QDate>
#include <string>
#include <string_view>

namespace sms {

// The current year minus the birth year plus 1 when today is later than the
// birth date, else 0 (a recipient born today, or one without a birth date).
int KoreanAge(QDate birth, QDate today);

// `text` with every "[[성명]]" replaced by the trimmed name and every "[[나이]]"
// by KoreanAge of `birth` ("YYYY.MM.DD"; blank or unreadable counts as born
// today, so "0").
std::string PersonalizeMessage(std::string_view text, std::string_view name, std::string_view birth,
                               QDate today);

// The test message's variant: "[[나이]]" is the given text ("28").
std::string PersonalizeMessage(std::string_view text, std::string_view name,
                               std::string_view ageText);

}  // namespace sms
