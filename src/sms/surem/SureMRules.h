// What the second service's sender decides, apart from its window: the
// affordable count, the telephone split, the reservation times and texts,
// the MMS switch and the result texts.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sms::surem {

// A message longer than this many bytes goes as MMS.
constexpr size_t kSmsBytes = 90;

// Messages the balance pays: balance / price rounded to the nearest whole
// number, halves to the even neighbour. Nothing for a price of 0 or below.
std::optional<int64_t> affordableCount(int64_t balance, int64_t price);

// A number's digits as the service takes them: the first three, the middle
// and the last four. Nothing below 7 digits.
std::optional<std::array<std::string, 3>> SplitPhoneNumber(std::string_view digits);

// The reservation box's default: the next full hour (23 o'clock gives
// 00:00 of the next day).
QDateTime nextFullHour(const QDateTime& now);

// The refusal of a reserved time not later than now (minutes compared), or
// an empty text.
QString reservationRefusal(const QDateTime& now, const QDateTime& reserved);
QString reservationQuestion(const QDateTime& reserved);

// The login codes' messages; empty for codes without one.
QString loginText(int code);
// A send code's text, the MMS texts first when `mms`.
QString SendResultText(int code, bool mms);
// Counted as sent.
inline bool sentCode(int code) { return code == 1 || code == 79; }

// The refusal when the balance does not pay for every entry.
QString shortageText(int64_t affordable, size_t entries);

}  // namespace sms::surem
