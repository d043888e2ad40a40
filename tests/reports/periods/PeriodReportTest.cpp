// The period reports' number texts: the amounts' mask laid directly gives
// what the general mask format gives, for every width of value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/xModuleText.h"
#include "reports/periods/PeriodReport.h"

namespace {

TEST(PeriodReportNumbersTest, AmountsMaskedAsTheMaskFormatLaysThem) {
  const int64_t values[] = {0,
                            7,
                            -7,
                            999,
                            1000,
                            -1000,
                            9'999'999,  // a seven-digit amount field at its width
                            -999'999,   // and its lowest value
                            123'456'789,
                            -123'456'789,
                            999'999'999,  // the mask's width
                            1'000'000'000,
                            -2'999'999'700,
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  for (int64_t value : values) {
    EXPECT_EQ(reports::masked(value, reports::kAmountMask),
              MaskFormat(std::to_string(value), reports::kAmountMask))
        << value;
  }
  EXPECT_EQ(reports::masked(1234567, reports::kAmountMask), "  1,234,567");
  EXPECT_EQ(reports::masked(-1234567890, reports::kAmountMask), "-1,234,567,890");
}

}  // namespace
