// Axis ranges, ticks and number texts of the charts.
#include "reports/charts/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {
QString thousands(int64_t value) {
  const bool negative = value < 0;
  // Adding 1 before negating keeps the lowest int64_t in range, where a plain -value would
  // overflow; 1ULL restores the 1 in unsigned arithmetic.
  QString digits = QString::number(negative ? -(value + 1) + 1ULL : uint64_t(value));
  // Works from the right, so the positions still to come stay valid: 1234567 gets commas at 4,
  // then 1.
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return negative ? QLatin1Char('-') + digits : digits;
}
}  // namespace

AxisRange viewRange(AxisRange whole, const ChartPage& page, bool horizontal) {
  const double middle = (whole.min + whole.max) / 2;
  const double half = (whole.max - whole.min) / 2 / page.zoom;
  return scrollAxis({middle - half, middle + half}, horizontal ? page.shiftH : page.shiftV);
}

double tickStep(double span, int count) {
  // Written as a negated test so that a NaN span also ends here.
  if (!(span > 0) || count < 1) return 1;
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// With -30..230 and count 5, the rough step of 52 becomes 100, so the axis runs -100..300. Values
// that are all 0 give 0..1.
AxisRange valueRange(double low, double high, int count) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low <= 0) high = low + 1;
  const double step = std::max(1.0, tickStep(high - low, count));
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

QString axisValueText(double value) {
  const int64_t whole = std::llround(value);
  // Tests the rounded number, so 0.4 is blank too.
  return whole == 0 ? QString() : thousands(whole);
}

QString markValueText(int64_t value) { return thousands(value); }

}  // namespace reports
