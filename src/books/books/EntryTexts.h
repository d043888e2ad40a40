// What the books' entry panels derive from typed text before a save: the
// cash day, the deposit bank key, the cash kind box and the amounts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace books {

// The cash book's day as typed ("5", "5 ", " 5", "05"), trimmed and padded
// to two digits ("05"); none when it is not a day of `year`.`month`.
std::optional<std::string> cashDay(std::string_view typed, int year, int month);

// A date "YYYY.MM.DD" or month "YYYY.MM" as typed into a masked field
// ("2024.5 .3 ", "2024. 5"), each part trimmed and its month and day padded
// to two digits; a blank field stays blank (""). None when it is no date
// or month of the calendar.
std::optional<std::string> fittedDate(std::string_view typed);
std::optional<std::string> fittedMonth(std::string_view typed);

// The refusals of the three, keeping the entry (UTF-8).
extern const char* const kBadDayMessage;
extern const char* const kBadDateMessage;

// The bank key a deposit row is chained by: the name trimmed and padded on
// the right with blanks to the 18 bytes of SLB03.
std::string bankKey(const std::string& typed);

// The kind box of the cash book: "지출" (UTF-8) when the expense edit holds
// any positive amount, otherwise "수입".
const char* cashKind(const std::string& expenseText);

// An amount edit read as a whole number: its digits with a leading minus
// sign, separators and other characters ignored; 0 when it holds no digit.
// Digits past the 18th saturate (such an amount fits no field anyway).
int64_t typedAmount(std::string_view text);

}  // namespace books
