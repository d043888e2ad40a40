// Supply, VAT and the field check of an invoice item line.
#include "books/invoices/InvoiceAmounts.h"

#include <limits>

#include "data/units/FieldFit.h"

namespace books {
namespace {

// Computes supply and VAT in whole numbers that stop at the 64-bit limits instead of wrapping, and
// tests a line's five amounts against their table fields.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

}  // namespace

int64_t supplyOf(int64_t price, int64_t quantity) {
  int64_t product = 0;
  if (__builtin_mul_overflow(price, quantity, &product)) {
    // A product that overflows has no zero factor, so the signs alone pick the limit.
    return (price < 0) != (quantity < 0) ? kMin : kMax;
  }
  return product;
}

int64_t vatOf(int64_t supply, int64_t rate) {
  // Two 64-bit factors give at most 2^126, which fits 128 bits.
  const __int128 product = static_cast<__int128>(supply) * rate;
  const bool negative = product < 0;
  const __int128 magnitude = negative ? -product : product;
  __int128 quotient = magnitude / 100;
  const __int128 rest = magnitude % 100;
  // A tie goes to the even neighbour: 45 at 10 % is 450, 4 rest 50, and stays 4; 55 gives 5 rest
  // 50 and becomes 6.
  if (rest > 50 || (rest == 50 && quotient % 2 == 1)) ++quotient;
  const __int128 vat = negative ? -quotient : quotient;
  if (vat > kMax) return kMax;
  if (vat < kMin) return kMin;
  return static_cast<int64_t>(vat);
}

xb::Status checkLineAmounts(const xb::Table& lines, const LineAmounts& amounts) {
  const struct {
    const char* field;
    const char* label;
    int64_t value;
  } checks[] = {{"LST15", "단가", amounts.price},
                {"LST16", "수량", amounts.quantity},
                {"LST17", "공급가액", amounts.supply},
                {"LST18", "세율", amounts.rate},
                {"LST19", "부가세", amounts.vat}};
  // The array's order decides which misfit is reported when several amounts fail.
  for (const auto& c : checks) {
    if (xb::Status s = checkFits(lines, c.field, QString::fromUtf8(c.label), c.value); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace books
