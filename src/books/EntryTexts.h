// What the books' entry panels derive from typed text before a save: the
// cash day, the deposit bank key, the cash kind box and the amounts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace books {

// The day edit's text padded on the left with "0" to two characters,
// never cut ("5" -> "05", "123" stays).
std::string cashDay(const std::string& typed);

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
