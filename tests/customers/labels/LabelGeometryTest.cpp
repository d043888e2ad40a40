// Label positions on an A4 page at 600 dpi and the lines of one label.
#include <gtest/gtest.h>

#include "TestText.h"
#include "customers/labels/LabelGeometry.h"

namespace {

const LabelPage kA4{7016, 4960, 297, 210, 600};

TEST(LabelGeometry, RowsAndColumnsOfLayouts) {
  struct Case {
    int paperNo;
    const char *top, *left, *row, *col, *pcol;
    std::vector<int> rowTop, colLeft;
  };
  const Case cases[] = {
      // 10 mm is 236.2 px down, 5 mm 118.1 px across; gaps 70 and 94 px.
      {1, "10", "5", "3", "4", "99", {236, 1709, 3182, 4655, 6128}, {118, 2692}},
      // Negative top and left count as 0; negative gaps pull labels closer.
      {5, "-5", "-2", "-1", "-2", "0", {0, 979, 1958, 2937, 3917, 4896, 5875}, {0, 1606, 3212}},
      // P42 has six rows; a decimal margin does not convert and counts as 0.
      {9, "12.5", "0", "2", "0", "0", {0, 1216, 2432, 3649, 4865, 6081}, {0, 2480}},
      // Sheets side by side take PCOLMARGIN, not COLMARGIN.
      {17, "3", "1", "0", "50", "6", {70}, {23, 2644}},
  };
  for (const Case& c : cases) {
    PaperData p = builtInPaper(c.paperNo);
    SCOPED_TRACE(p.Code);
    p.TOPMARGIN = c.top;
    p.LEFTMARGIN = c.left;
    p.ROWMARGIN = c.row;
    p.COLMARGIN = c.col;
    p.PCOLMARGIN = c.pcol;
    const LabelGrid grid = labelGrid(p, kA4);
    EXPECT_EQ(grid.rowTop, c.rowTop);
    EXPECT_EQ(grid.colLeft, c.colLeft);
  }
}

TEST(LabelGeometry, LineHeightIsTheFontsPixelHeight) {
  EXPECT_EQ(lineHeight(10, 600), 83);
  EXPECT_EQ(lineHeight(12, 600), 100);
  EXPECT_EQ(lineHeight(10, 300), 42);  // 41.67
  EXPECT_EQ(lineHeight(0, 600), 0);    // an empty size
}

TEST(LabelGeometry, DrawListOfABandLabelWithTheSenderBlock) {
  PaperData p = builtInPaper(17);
  p.SENDOK = "Y";
  p.CROWMARGIN = "1";     // 23 px between lines
  p.COLMARGIN = "50";     // recipient 1180 px right of the sender
  p.ROWMARGIN = "5";      // 118 px below it
  p.NAMECOLMARGIN = "3";  // 70 px
  p.POSTCOLMARGIN = "2";  // 47 px
  p.FONTSIZEF4 = "12";
  const LabelText label{cp("서울시 강남구"), cp("역삼동 1-2"), "", cp("홍길동  귀하"),
                        "1 2 3 - 4 5 6"};
  const SenderLines sender{cp("부산시"), cp("중구"), cp("중앙동"), "051-123-4567"};
  const std::string g = cp("굴림체");

  const std::vector<DrawItem> withCompany = labelDrawList(p, kA4, 100, 200, label, sender);
  const std::vector<DrawItem> expected{{g, 10, 100, 200, sender[0]},
                                       {g, 10, 100, 306, sender[1]},
                                       {g, 10, 100, 412, sender[2]},
                                       {g, 12, 100, 601, sender[3]},
                                       {g, 10, 1280, 842, label.address1},
                                       {g, 10, 1280, 948, label.address2},
                                       {g, 10, 1350, 1054, ""},
                                       {g, 10, 1420, 1160, label.name},
                                       {g, 12, 1467, 1349, label.postcode}};
  EXPECT_EQ(withCompany, expected);

  p.COMPOK = "N";
  const std::vector<DrawItem> without = labelDrawList(p, kA4, 100, 200, label, sender);
  ASSERT_EQ(without.size(), 8u);
  EXPECT_EQ(without[6], (DrawItem{g, 10, 1350, 1054, label.name}));
  EXPECT_EQ(without[7], (DrawItem{g, 12, 1397, 1243, label.postcode}));

  // Built-in settings: no sender block, lines one font height apart.
  const std::vector<DrawItem> plain = labelDrawList(builtInPaper(17), kA4, 0, 0, label, sender);
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[0].y, 0);
  EXPECT_EQ(plain[1].y, 83);
  EXPECT_EQ(plain[3], (DrawItem{g, 10, 0, 249, label.name}));
  EXPECT_EQ(plain[4], (DrawItem{g, 12, 0, 415, label.postcode}));
}

TEST(LabelGeometry, SenderBlockOnlyOnDirectPrintLayouts) {
  PaperData p = builtInPaper(1);
  p.SENDOK = "Y";  // a label sheet never carries one
  EXPECT_EQ(labelDrawList(p, kA4, 0, 0, {}, {"a", "b", "c", "d"}).size(), 5u);
}

}  // namespace
