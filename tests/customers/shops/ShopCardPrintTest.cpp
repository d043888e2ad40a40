// The partner-shop card print's page: the rows a memo of 0 and 3 lines
// uses, the placeholders, the 76-byte memo cut on a character boundary, and
// a missing template told without printing.
#include <gtest/gtest.h>

#include "ScriptedMessageBoxes.h"
#include "ShopFixture.h"
#include "customers/shops/ShopCardPrint.h"
#include "customers/shops/uSLPrt21.h"

using namespace shoptest;

namespace {

std::vector<std::string> numberedTemplate() {
  std::vector<std::string> lines;
  for (int i = 0; i <= kShopCardTemplateLast; ++i) lines.push_back("L" + std::to_string(i));
  lines[0] = "NO=.SLM05|NAME=.SLM01";
  lines[33] = "M:.MEMO";
  return lines;
}

// The page with the trailing blanks of each line cut (the filling pads a
// placeholder's value; that rule is the template's, not the print's).
std::vector<std::pair<int, std::string>> pageOf(ShopFolder& f, const std::string& memo) {
  ShopEntry e = sampleShop(7, "SHOP");
  e.memo = memo;
  addShop(f.tables.slc, e);
  auto page = shopCardPage(numberedTemplate(), f.tables.slc);
  for (auto& [row, text] : page) text.erase(text.find_last_not_of(' ') + 1);
  return page;
}

}  // namespace

TEST(ShopCardPrint, ABlankMemoPrintsTheClosingLinesRightAfterTheBody) {
  ShopFolder f;
  const auto page = pageOf(f, "  \r\n ");
  ASSERT_EQ(page.size(), 33u);
  EXPECT_EQ(page[0], std::make_pair(1, std::string("NO=7     |NAME=SHOP")));
  EXPECT_EQ(page[30], std::make_pair(31, std::string("L30")));
  EXPECT_EQ(page[31], std::make_pair(32, std::string("L34")));
  EXPECT_EQ(page[32], std::make_pair(33, std::string("L35")));
}

TEST(ShopCardPrint, AMemoOfThreeLinesPrintsItsHeadingAndOneLineEach) {
  ShopFolder f;
  const auto page = pageOf(f, "one\r\ntwo\r\nthree");
  ASSERT_EQ(page.size(), 37u);
  const std::pair<int, std::string> tail[] = {{32, "L32"},     {33, "M:one"}, {34, "M:two"},
                                              {35, "M:three"}, {36, "L34"},   {37, "L35"}};
  for (size_t i = 0; i < std::size(tail); ++i) EXPECT_EQ(page[31 + i], tail[i]);
}

TEST(ShopCardPrint, AMemoLineIsCutToSeventySixBytesWithoutSplittingHangul) {
  ShopFolder f;
  std::string hangul;
  for (int i = 0; i < 38; ++i) hangul += cp("가");
  const auto page = pageOf(f, "A" + hangul);
  ASSERT_EQ(page.size(), 35u);
  EXPECT_EQ(page[32].second, "M:A" + hangul.substr(0, 74));  // 75 bytes: no half character
}

TEST(ShopCardPrint, AMissingTemplateIsToldAndNothingIsPrinted) {
  ShopFolder f;
  ScriptedMessageBoxes boxes;
  addShop(f.tables.slc, sampleShop(1));
  TSLPrt21 print;
  print.Table = &f.tables.slc;
  print.DataFolder = f.dir.path();
  print.Execute(QStringLiteral("업체카드 인쇄"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("SLPRT#21")))
      << boxes.shown()[0].text.toStdString();
}
