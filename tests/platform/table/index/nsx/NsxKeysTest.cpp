// Key encodings: the layout's examples, and numeric order kept as byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/table/index/nsx/NsxKeys.h"

// Inside the namespace: its names hide those of helpers another test file
// of the same unity batch brings to the global namespace (a numberKey(int)).
namespace xb::nsx {
namespace {

// Reading each byte as unsigned char keeps bytes from 0x80 up from being sign-extended, so 0xBF
// prints as "BF"; `two` has room for both digits and the terminating zero.
std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02X", c);
    out += two;
  }
  return out;
}

// The expected bytes are the big-endian double with its sign bit flipped, or with all bits
// inverted when negative: 1 goes from 3FF0... to BFF0..., -1 from BFF0... to 400F.... Negative
// zero must share zero's key, though plain inversion would give 7FFF....
TEST(NsxKeysTest, ExamplesOfTheLayout) {
  struct Case {
    std::string key;
    const char* bytes;
  };
  const Case cases[] = {
      {numberKey(0), "8000000000000000"},  {numberKey(-0.0), "8000000000000000"},
      {numberKey(1), "BFF0000000000000"},  {numberKey(500), "C07F400000000000"},
      {numberKey(-1), "400FFFFFFFFFFFFF"}, {dateKey(2024, 1, 1), "C142C54B80000000"},
      {dateKey(0, 0, 0), "8000000000000000"}, {logicalKey(true), "54"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(c.key), c.bytes);
  EXPECT_EQ(julianDay(2024, 1, 21), 2460331);
  EXPECT_EQ(dateText(2460311), "20240101");
  EXPECT_EQ(numberOfKey(numberKey(-952)), -952.0);
}

TEST(NsxKeysTest, ByteOrderIsNumericOrderAndDatesRoundTrip) {
  std::mt19937_64 rng(7);
  std::vector<double> values{0, -0.0, 1e-300, -1e-300, 1e300, -1e300, 0.5, -0.5};
  for (int i = 0; i < 2000; ++i) {
    // The cast to a signed type comes before the subtraction, which would otherwise wrap for draws
    // below 1000000.
    values.push_back(double(int64_t(rng() % 2000001) - 1000000) / double(1 + rng() % 1000));
  }
  std::sort(values.begin(), values.end());
  for (size_t i = 1; i < values.size(); ++i) {
    const int c = numberKey(values[i - 1]).compare(numberKey(values[i]));
    // Equal neighbours do occur, 0 beside -0.0 at least, and must give identical keys.
    if (values[i - 1] == values[i])
      EXPECT_EQ(c, 0);
    else
      EXPECT_LT(c, 0) << values[i - 1] << " " << values[i];
    EXPECT_EQ(numberOfKey(numberKey(values[i])), values[i] == 0 ? 0.0 : values[i]);
  }
  // Steps of 37 days land on changing days and months; the text splits as four, two and two
  // digits.
  for (int64_t day = julianDay(1900, 1, 1); day < julianDay(2100, 1, 1); day += 37) {
    const std::string text = dateText(day);
    EXPECT_EQ(julianDay(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                        std::stoi(text.substr(6, 2))),
              day);
  }
}

}  // namespace
}  // namespace xb::nsx
