// Numeric field ranges.
#include "dispatch/reception/FieldRange.h"

#include "common/AmountText.h"
#include "platform/CodePage.h"

// Derives the whole numbers a numeric field can hold from its width, and stops a counter at that
// limit with a notice instead of letting it run over.
FieldRange fieldRange(const xb::Table& t, std::string_view field) {
  const int i = t.fieldIndex(field);
  if (i < 0) return {};
  const xb::FieldDef& f = t.layout()[size_t(i)];
  // Decimals and their point use up width: 8 wide with 2 decimals leaves 5 digits, so 99999 down
  // to -9999.
  const int digits = f.width - (f.decimals > 0 ? f.decimals + 1 : 0);
  int64_t high = 0;
  // Eighteen nines still fit in int64_t.
  for (int d = 0; d < digits && d < 18; ++d) high = high * 10 + 9;
  return {-(high / 10), high};
}

int64_t steppedCounter(const xb::Table& t, std::string_view field, int64_t base, int64_t delta,
                       std::string_view owner, std::vector<QString>* notices) {
  const FieldRange r = fieldRange(t, field);
  const int64_t sum = base + delta;
  if (r.holds(sum)) return sum;
  const int64_t stopped = r.clamp(sum);
  notices->push_back(QStringLiteral("고객번호 %1의 %2 값이 자릿수 한도에 닿아 %3에서 멈췄습니다.")
                         .arg(cp949::toQString(std::string(owner)).trimmed(),
                              QString::fromLatin1(field.data(), int(field.size())))
                         .arg(AmountText(stopped)));
  return stopped;
}
