// Texts the entry panels derive before a save.
#include "books/EntryTexts.h"

#include <limits>

#include "common/xModule.h"

namespace books {

// Turns typed text into stored values without rejecting input: short text is padded, long text
// kept whole, and amounts keep just their digits and a leading minus, so "-1,234" gives -1234 and
// "5-3" gives 53.
std::string cashDay(const std::string& typed) { return PadLeft(typed, 2, '0'); }

std::string bankKey(const std::string& typed) {
  std::string key = TrimStr(typed);
  if (key.size() < 18) key.resize(18, ' ');
  return key;
}

const char* cashKind(const std::string& expenseText) {
  return typedAmount(expenseText) > 0 ? "지출" : "수입";
}

int64_t typedAmount(std::string_view text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  bool negative = false;
  bool digits = false;
  int64_t value = 0;
  for (char c : text) {
    if (c == '-' && !digits) negative = true;
    if (c < '0' || c > '9') continue;
    digits = true;
    // Checked before multiplying, so value * 10 + 9 cannot overflow; negating the clamped maximum
    // also fits.
    if (value > (kMax - 9) / 10) {
      value = kMax;
      break;
    }
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace books
