// The amounts of one invoice item line: supply from price and quantity, VAT
// from supply and rate, and the check of every amount against its field of
// ASDOCLST before a line is written.
//
// Everything is whole numbers in 64 bits: a price of 999,999 times a
// quantity of 99,999 and a supply of 999,999,999 times a rate of 99 both
// pass 2^31, and a 32-bit product would wrap into a wrong amount printed on
// a money document. No floating point touches an amount.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace books {

// The five amounts of an item line as the entry panel holds them.
struct LineAmounts {
  int64_t price = 0;     // LST15
  int64_t quantity = 0;  // LST16
  int64_t supply = 0;    // LST17
  int64_t rate = 0;      // LST18, percent
  int64_t vat = 0;       // LST19
};

// price x quantity, saturating at the int64 limits.
int64_t supplyOf(int64_t price, int64_t quantity);

// supply x rate / 100 rounded half to even, the same for a negative supply
// as for its positive mirror (15 at 10 % gives 2, 25 gives 2, 35 gives 4,
// -15 gives -2).
int64_t vatOf(int64_t supply, int64_t rate);

// Ok when every amount fits its field of the item-line table `lines`;
// otherwise InvalidArgument naming the first field that does not, in
// Korean, with the range it holds. Nothing is written.
xb::Status checkLineAmounts(const xb::Table& lines, const LineAmounts& amounts);

}  // namespace books
