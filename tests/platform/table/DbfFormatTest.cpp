// The .DBF header codec: written headers read back, damaged ones refused.
#include "platform/table/DbfFormat.h"

#include <gtest/gtest.h>

namespace {

// Sets only the basic values; completeHeader() must run before the header is encoded or its
// lengths are compared. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value.
xb::DbfHeader sample() {
  xb::DbfHeader h;
  h.fields = {{"no", 'C', 10, 0}, {"KM", 'N', 8, 1}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
  h.rowCount = 123456;
  // Eight different bytes, so a swapped byte order would show.
  h.stamp = 0x1122334455667788ULL;
  h.year = 2024;
  h.month = 3;
  h.day = 9;
  EXPECT_TRUE(xb::completeHeader(&h).isOk());
  return h;
}

TEST(DbfFormat, HeaderReadsBack) {
  xb::DbfHeader h = sample();
  std::string bytes = xb::encodeDbfHeader(h);
  ASSERT_EQ(bytes.size(), h.headerLength);
  xb::DbfHeader back;
  ASSERT_TRUE(xb::decodeDbfHeader(bytes, &back).isOk());
  EXPECT_EQ(back.rowCount, 123456u);
  EXPECT_EQ(back.stamp, h.stamp);
  // The leading 1 is the deletion mark in front of each row, giving 30 in all.
  EXPECT_EQ(back.rowLength, 1 + 10 + 8 + 1 + 10);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.day, 9);
  ASSERT_EQ(back.fields.size(), 4u);
  // Given as "no": field names come back in upper case.
  EXPECT_EQ(back.fields[0].name, "NO");
  EXPECT_EQ(back.fields[1].decimals, 1);
  // Each offset adds the width before it: 1, 1+10, 11+8, 19+1.
  EXPECT_EQ(back.offsets, (std::vector<uint32_t>{1, 11, 19, 20}));
}

TEST(DbfFormat, DamagedHeadersAreRefused) {
  std::string good = xb::encodeDbfHeader(sample());
  // Each call damages a fresh copy, so every case has a single fault.
  auto withByte = [&](size_t at, char v) {
    std::string b = good;
    b[at] = v;
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short", good.substr(0, 20)},
      {"cut descriptors", good.substr(0, 70)},
      {"row length disagrees", withByte(10, 99)},
      {"header length too small", withByte(8, 10)},
      {"field of width 0", withByte(32 + 16, 0)},
  };
  for (const auto& c : cases) {
    xb::DbfHeader h;
    EXPECT_EQ(xb::decodeDbfHeader(c.bytes, &h).code(), xb::StatusCode::Corrupt) << c.what;
  }
}

}  // namespace
