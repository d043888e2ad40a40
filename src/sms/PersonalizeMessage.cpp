// Placeholder filling of the messages.
#include "sms/PersonalizeMessage.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace sms {
namespace {

// Fills the name and age placeholders of a message, both kept as CP949 bytes to match the text
// they are searched in. The overload taking a birth date works out the age and passes it to the
// one taking age text.
const std::string& namePlaceholder() {
  static const std::string text = cp949::fromUtf8Lossy("[[성명]]");
  return text;
}

const std::string& agePlaceholder() {
  static const std::string text = cp949::fromUtf8Lossy("[[나이]]");
  return text;
}

}  // namespace

int KoreanAge(QDate birth, QDate today) {
  if (!birth.isValid() || today <= birth) return 0;
  // Counts calendar years, the birth year as 1: born 1990.12.31, on 2024.01.01 the age is 35.
  return today.year() - birth.year() + 1;
}

std::string PersonalizeMessage(std::string_view text, std::string_view name,
                               std::string_view ageText) {
  std::string out = ReplaceAll(text, namePlaceholder(), TrimStr(name));
  return ReplaceAll(out, agePlaceholder(), ageText);
}

std::string PersonalizeMessage(std::string_view text, std::string_view name, std::string_view birth,
                               QDate today) {
  // A blank or unreadable date is invalid, so the age is written as "0".
  QDate born = QDate::fromString(QString::fromLatin1(birth.data(), int(birth.size())).trimmed(),
                                 QStringLiteral("yyyy.MM.dd"));
  return PersonalizeMessage(text, name, std::to_string(KoreanAge(born, today)));
}

}  // namespace sms
