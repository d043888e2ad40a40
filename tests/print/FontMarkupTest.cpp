// Font markup of printed lines and its flattened forms.
#include <gtest/gtest.h>

#include "print/FontMarkup.h"

namespace {

// Checks how a printed line with font marks is split and flattened. A line that ParseFontMarkup
// accepts is compared in its preview and plain forms; one it refuses is plain text and loses just
// a closing #FCUT.
struct MarkupCase {
  const char* name;
  std::string line;
  bool markup;
  std::string preview;  // when markup
  std::string plain;
};

class FontMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(FontMarkupTest, ParsesAndFlattens) {
  const MarkupCase& c = GetParam();
  std::optional<FontMarkup> m = ParseFontMarkup(c.line);
  ASSERT_EQ(m.has_value(), c.markup);
  if (m) {
    EXPECT_EQ(PreviewText(*m), c.preview);
    EXPECT_EQ(PlainText(*m), c.plain);
  } else {
    EXPECT_EQ(WithoutCutMark(c.line), c.plain);
  }
}

// In the preview, head and middle are padded on the left to end at the #L column, then three
// blanks and the tail follow: ABCD with column 6 gets two blanks in front. Text longer than the
// column is not cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontMarkupTest,
    ::testing::Values(
        MarkupCase{"MiddlePaddedToColumn", "#F14HELLO#L20 end", true,
                   std::string(15, ' ') + "HELLO" + "   " + " end", "HELLO end"},
        MarkupCase{"HeadKept", "AB#F10CD#L06EF", true, "  ABCD   EF", "ABCDEF"},
        MarkupCase{"FrontLongerThanColumn", "HEAD#F12MIDDLE#L05T", true, "HEADMIDDLE   T",
                   "HEADMIDDLET"},
        MarkupCase{"PrtMarkIsNeverMarkup", "PRT#F14X#L20Y", false, "", "PRT#F14X#L20Y"},
        MarkupCase{"CutMarkLineIsPlain", "TOTAL 100#FCUT", false, "", "TOTAL 100"},
        MarkupCase{"NoDigitsIsPlain", "#FAB#L20", false, "", "#FAB#L20"},
        MarkupCase{"NoEndMarkIsPlain", "#F14ABC", false, "", "#F14ABC"},
        MarkupCase{"CutMarkOnMarkupLine", "#F14X#L05Y#FCUT", true, "    X   Y", "XY"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontMarkupTest, Fields) {
  // The column takes the two characters after #L, so the x of 2x is dropped and does not reach the
  // tail.
  std::optional<FontMarkup> m = ParseFontMarkup("AB#F14CD#L2xEF");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->head, "AB");
  EXPECT_EQ(m->fontSize, 14);
  EXPECT_EQ(m->middle, "CD");
  EXPECT_EQ(m->tailColumn, 2);  // read loosely
  EXPECT_EQ(m->tail, "EF");
}

}  // namespace
