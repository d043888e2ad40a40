// Label texts and the filling of label pages by the shops' mail choice.
#include <gtest/gtest.h>

#include "TestText.h"
#include "customers/labels/LabelFill.h"

namespace {

// Stored row values become label lines, a mail choice becomes a list of addresses, and labels fill
// a sheet cell by cell, all without a printer. The sheet hands a page to a callback, which here
// collects the pages so that their cells can be compared afterwards. A page is held back until
// another label needs room or finish is called, so finish has to come last.
LabelText named(const std::string& name) {
  LabelText t;
  t.name = name;
  return t;
}

// Every page printed, with its new-page flag.
struct Printed {
  std::vector<std::pair<LabelCells, bool>> pages;
  // The callback keeps a pointer to this object, so it must outlive the sheet and stay where it
  // is; the tests declare it before the sheet.
  LabelSheet::PagePrinter printer() {
    return [this](const LabelCells& cells, bool newPage) { pages.push_back({cells, newPage}); };
  }
};

TEST(LabelFill, PostDataBuildsTheNameAndPostcodeLines) {
  PaperData p = builtInPaper(1);
  // The name loses its outer blanks, while the second address line keeps its trailing ones. The
  // seven postcode characters are joined by six spaces.
  LabelText t = postData(p, "123-456", cp("서울시"), cp("1-2  "), cp(" 홍길동    "), "        12");
  EXPECT_EQ(t.address1, cp("서울시"));
  EXPECT_EQ(t.address2, cp("1-2  "));  // as stored
  EXPECT_EQ(t.company, "");
  EXPECT_EQ(t.name, cp("홍길동  귀하"));
  EXPECT_EQ(t.postcode, "1 2 3 - 4 5 6");

  // With the sequence switched on, the padded key is trimmed to 12 and placed between the name and
  // the suffix. An empty suffix leaves no blank at the end.
  p.SEQOK = "Y";
  EXPECT_EQ(postData(p, "", "", "", cp("홍길동"), "        12").name, cp("홍길동 ( 12 )  귀하"));
  p.TOIS = "";
  EXPECT_EQ(postData(p, "", "", "", cp("홍길동"), "        12").name, cp("홍길동 ( 12 )"));
  p.SEQOK = "N";
  EXPECT_EQ(postData(p, "", "", "", cp("홍길동"), "").name, cp("홍길동"));
  // A short postcode still takes seven positions: two digits and five blanks joined by six spaces
  // make 13 characters, which is "1 2" and ten spaces.
  EXPECT_EQ(postData(p, "12", "", "", "", "").postcode, "1 2" + std::string(10, ' '));
}

TEST(LabelFill, MailChoiceGivesTheAddresses) {
  using A = Address;
  // Only "1", "2" and "3" name an address. Other values, blank and empty included, give an empty
  // list, so such a row gets no label.
  const struct {
    const char* choice;
    std::vector<Address> addresses;
  } cases[] = {{"1", {A::First}}, {"2", {A::Second}}, {"3", {A::First, A::Second}},
               {"0", {}},         {" ", {}},          {"", {}},
               {"4", {}},         {"9", {}},          {"A", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(addressesOfRow(true, c.choice), c.addresses);
    // With the flag off the choice is ignored and the row gets its first address, even for "0".
    EXPECT_EQ(addressesOfRow(false, c.choice), std::vector<Address>{A::First});
  }
}

// Shops with choices "1", "0", "3", "2", " ", "4" as the print loop feeds
// them: A first, C first and second, D second.
std::vector<LabelText> labelsOfShops() {
  const struct {
    const char* choice;
    const char* name;
  } shops[] = {{"1", "A"}, {"0", "B"}, {"3", "C"}, {"2", "D"}, {" ", "E"}, {"4", "F"}};
  std::vector<LabelText> labels;
  for (const auto& s : shops)
    for (Address a : addressesOfRow(true, s.choice))
      labels.push_back(named(std::string(s.name) + (a == Address::First ? "1" : "2")));
  return labels;
}

TEST(LabelFill, ShopsFillCellsAcrossThenDown) {
  // Four labels reach the sheet. Paper 1 has two columns and five rows, so they fill two rows and
  // leave three empty; paper 14 has one column and four rows, so they fill it exactly.
  const struct {
    int paperNo;
    std::vector<std::vector<std::string>> names;  // per row
  } cases[] = {
      {1, {{"A1", "C1"}, {"C2", "D2"}, {"", ""}, {"", ""}, {"", ""}}},
      {14, {{"A1"}, {"C1"}, {"C2"}, {"D2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paperNo);
    Printed printed;
    LabelSheet sheet(builtInPaper(c.paperNo), printed.printer());
    for (const LabelText& label : labelsOfShops()) sheet.add(label);
    EXPECT_TRUE(printed.pages.empty());  // a page prints when the next label needs it
    sheet.finish();
    ASSERT_EQ(printed.pages.size(), 1u);
    // The flag tells whether another page follows, so the last page carries false.
    EXPECT_FALSE(printed.pages[0].second);
    const LabelCells& cells = printed.pages[0].first;
    ASSERT_EQ(cells.size(), c.names.size());
    for (size_t i = 0; i < cells.size(); ++i)
      for (size_t j = 0; j < cells[i].size(); ++j) EXPECT_EQ(cells[i][j].name, c.names[i][j]);
  }
}

TEST(LabelFill, AFullPagePrintsWithANewPageOnlyWhenAnotherLabelFollows) {
  Printed printed;
  LabelSheet sheet(builtInPaper(14), printed.printer());  // 1 x 4
  // Four labels fill the sheet but print nothing yet. The fifth pushes the full page out with
  // true, then lands in the first cell of a cleared page.
  for (int i = 0; i < 4; ++i) sheet.add(named("x"));
  sheet.add(named("fifth"));
  sheet.finish();
  ASSERT_EQ(printed.pages.size(), 2u);
  EXPECT_TRUE(printed.pages[0].second);
  EXPECT_EQ(printed.pages[1].first[0][0].name, "fifth");
  EXPECT_EQ(printed.pages[1].first[1][0].name, "");  // cleared
  EXPECT_FALSE(printed.pages[1].second);

  Printed none;
  LabelSheet empty(builtInPaper(14), none.printer());
  // Finishing a sheet that got no label must not print a blank page.
  empty.finish();
  EXPECT_TRUE(none.pages.empty());
}

TEST(LabelFill, CurrentRowPageByChoice) {
  const LabelText first = named("first"), second = named("second");
  auto count = [](const LabelCells& cells, const std::string& name) {
    int n = 0;
    for (const auto& row : cells)
      for (const LabelText& cell : row) n += cell.name == name;
    return n;
  };
  // One row fills the whole page: with choice "3" the first address takes the left column and the
  // second the right, five of each.
  const LabelCells both = currentRowPage(builtInPaper(1), true, "3", first, second);
  ASSERT_EQ(both.size(), 5u);
  for (const auto& row : both) {
    EXPECT_EQ(row[0].name, "first");
    EXPECT_EQ(row[1].name, "second");
  }
  EXPECT_EQ(count(both, "first") + count(both, "second"), 10);

  // Choice "0" still gives a page of full size, but its ten cells are empty.
  const LabelCells none = currentRowPage(builtInPaper(1), true, "0", first, second);
  EXPECT_EQ(count(none, ""), 10);
  EXPECT_EQ(count(currentRowPage(builtInPaper(1), true, "2", first, second), "second"), 10);
  EXPECT_EQ(count(currentRowPage(builtInPaper(1), false, "0", first, second), "first"), 10);
  // One column shows only the first address; a third column stays empty.
  EXPECT_EQ(count(currentRowPage(builtInPaper(14), true, "3", first, second), "first"), 4);
  const LabelCells three = currentRowPage(builtInPaper(5), true, "3", first, second);
  // Row 6, column 2 is the last cell of a sheet of seven rows and three columns.
  EXPECT_EQ(three[6][2].name, "");
}

}  // namespace
