// The page grid: rows and columns to device pixels, and page rounding.
#include <gtest/gtest.h>

#include "print/PageGrid.h"

namespace {

// Checks the arithmetic that places text on a page: rounding to whole numbers, and rows and
// columns to pixels.
TEST(RoundHalfEvenTest, HalvesGoToEven) {
  struct Case {
    double in;
    int out;
  };
  for (Case c : {Case{89.92, 90}, Case{93.52, 94}, Case{89.5, 90}, Case{90.5, 90}, Case{91.5, 92},
                 Case{-2.5, -2}, Case{0.49, 0}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(PageGridTest, FallbackPageCoordinates) {
  PageGrid g;  // 6744 x 4676 pixels, 90 lines, 94 characters, margins 2
  struct Case {
    double at;
    int y;
    int x;
  };
  // The values match (at + margin - 1) * pixels / count with the fraction dropped: row 1 gives 2 *
  // 6744 / 90 = 149.87, so 149. Row 90 passes the 6744 pixels, as nothing clamps it.
  for (Case c : {Case{1, 149, 99}, Case{0, 74, 49}, Case{90, 6818, 4526}, Case{2, 224, 149}}) {
    EXPECT_EQ(g.y(c.at), c.y) << "row " << c.at;
    EXPECT_EQ(g.x(c.at), c.x) << "column " << c.at;
  }
}

TEST(PageGridTest, MarginsShiftTheGridAndEmptyPagesGiveZero) {
  PageGrid g{0, 0, 60, 80, 6000, 8000};
  EXPECT_EQ(g.y(1), 0);
  EXPECT_EQ(g.x(1), 0);
  EXPECT_EQ(g.y(31), 3000);
  EXPECT_EQ(g.x(41), 4000);
  // With no lines or characters there is nothing to divide by, so both directions give 0.
  PageGrid empty{2, 2, 0, 0, 6000, 8000};
  EXPECT_EQ(empty.y(5), 0);
  EXPECT_EQ(empty.x(5), 0);
}

}  // namespace
