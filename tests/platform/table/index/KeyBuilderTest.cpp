// Field-copying keys give exactly the bytes the expression gives.
#include "platform/table/index/KeyBuilder.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/table/DbfFormat.h"

namespace {

// Lays out one table row by hand, compiles several key expressions against its header, and checks
// that both ways KeyBuilder builds a key give the bytes Expression::key gives, and that only plain
// field names joined by + count as copies.
TEST(KeyBuilder, CopiedKeysEqualEvaluatedKeys) {
  xb::DbfHeader h;
  h.fields = {{"NO", 'C', 10, 0}, {"DAY", 'C', 10, 0}, {"FARE", 'N', 7, 0}, {"OK", 'L', 1, 0}};
  ASSERT_TRUE(xb::completeHeader(&h).isOk());
  // The deletion flag byte, then 10 + 10 + 7 + 1 field bytes, 29 in all; the Hangul syllable is
  // two bytes in CP949, so it fills DAY exactly.
  std::string row = " " + std::string("        12") + cp949::fromUtf8Lossy("2024.03.가") + "   -300" + "T";
  ASSERT_EQ(row.size(), h.rowLength);
  struct Case {
    const char* key;
    bool copies;
  } cases[] = {
      {"NO", true}, {"no + DAY", true}, {"DAY+NO+DAY", true}, {"FARE", false},
      {"LEFT(DAY,7)", false}, {"NO+STR(FARE,7)", false}, {"DESCEND(NO)", false},
  };
  for (const auto& c : cases) {
    xb::Expression e;
    ASSERT_TRUE(xb::Expression::compile(c.key, h.fields, &e).isOk()) << c.key;
    xb::KeyBuilder b(c.key, h.fields, h.offsets, &e);
    EXPECT_EQ(b.copiesFields(), c.copies) << c.key;
    std::string built, scratch;
    b.build(row.data(), &built);
    EXPECT_EQ(built, e.key(row.data())) << c.key;
    std::string into(size_t(e.width()), '\0');
    b.buildInto(row.data(), into.data(), into.size(), &scratch);
    EXPECT_EQ(into, e.key(row.data())) << c.key;
  }
}

}  // namespace
