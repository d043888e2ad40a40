// The limit and list-print filters select exactly the rows the dialog asked
// for, whatever quotes the texts hold.
#include <gtest/gtest.h>

#include "BookFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/books/BookFilters.h"
#include "books/books/EntryTexts.h"

namespace {

using books::bankKey;
using books::PrintRange;
using books::RangeKind;

// Rows: date, summary, bank.
void fill(xb::Table& book) {
  // The expected lists name these rows by record number, 1 to 5 from the top. Row 4 lies outside
  // May. Row 2 has a quote in its bank, and row 5 has a summary that would make the condition true
  // for every row if its quote ended the literal.
  const char* rows[][3] = {{"2024.05.01", "A", "KB"},
                           {"2024.05.02", "B", "A\"B"},
                           {"2024.05.31", "A", "KB"},
                           {"2024.06.01", "A", "KB"},
                           {"2024.05.15", "A\" .or. .T.", "NH"}};
  for (const auto& r : rows) {
    addRow(
        book,
        {{"SLB01", std::string(r[0])}, {"SLB02", std::string(r[1])}, {"SLB03", std::string(r[2])}});
  }
}

// Returns the record numbers the filter lets through. Order 0 walks in record order, so the result
// can be compared with an ascending list. The walk ends at the end of the table or at the first
// failed move.
std::vector<uint32_t> selected(xb::Table& book, const std::string& filter) {
  EXPECT_TRUE(book.setFilter(filter).isOk()) << filter;
  std::vector<uint32_t> out;
  book.setOrder(0);
  for (xb::Status s = book.goTop(); s && !book.eof(); s = book.skip(1)) out.push_back(book.recNo());
  return out;
}

struct FilterCase {
  const char* name;
  PrintRange range;
  // When false, a summary typed into the range must be ignored.
  bool withSummary;
  std::string limit;
  // Record numbers in the order of fill, ascending.
  std::vector<uint32_t> rows;
};

class ListFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ListFilterTest, SelectsTheRowsOfTheRange) {
  TempDir dir;
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  fill(book);
  const FilterCase& c = GetParam();
  EXPECT_EQ(selected(book, books::listFilter(c.range, c.withSummary, c.limit)), c.rows);
}

// Both ends of a period count: 2024.05.02 to 2024.06.01 takes rows 2 to 5. Summary A also takes
// row 5, whose text begins with A, while the full quoted summary takes row 5 alone. With the limit
// KB, row 4 still falls out because it is in June.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ListFilterTest,
    ::testing::Values(
        FilterCase{"Day", {RangeKind::Day, "2024.05.01", "", ""}, true, "", {1}},
        FilterCase{"Month", {RangeKind::Month, "2024.05", "", ""}, true, "", {1, 2, 3, 5}},
        FilterCase{
            "Period", {RangeKind::Period, "2024.05.02", "2024.06.01", ""}, true, "", {2, 3, 4, 5}},
        // "=" compares as far as the typed summary reaches, as every filter
        // of the office does.
        FilterCase{"Summary", {RangeKind::Month, "2024.05", "", "A"}, true, "", {1, 3, 5}},
        FilterCase{
            "SummaryLeftOut", {RangeKind::Month, "2024.05", "", "A"}, false, "", {1, 2, 3, 5}},
        FilterCase{
            "QuotedSummary", {RangeKind::Month, "2024.05", "", "A\" .or. .T."}, true, "", {5}},
        FilterCase{"Limit", {RangeKind::Month, "2024.05", "", ""}, true, bankKey("KB"), {1, 3}},
        FilterCase{"QuotedBank", {RangeKind::Month, "2024.05", "", ""}, true, bankKey("A\"B"), {2}},
        FilterCase{"NoSuchSummary", {RangeKind::Month, "2024.05", "", "Z"}, true, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BookFiltersTest, TheLimitSelectsOneBankAndABlankLimitNone) {
  TempDir dir;
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  fill(book);
  EXPECT_EQ(selected(book, books::limitFilter(bankKey("A\"B"))), (std::vector<uint32_t>{2}));
  // A bank of nothing but blanks means no limit, so no condition may come out. A comparison with
  // blanks would otherwise be set as a filter on the book.
  EXPECT_EQ(books::limitFilter(std::string(18, ' ')), "");
}

TEST(BookFiltersTest, TitlesNameTheBookAndTheRange) {
  // Day and month titles show the first text of the range alone; a period shows both ends.
  EXPECT_EQ(books::listTitle(books::ListBook::Deposit, {RangeKind::Month, "2024.05", "", ""}),
            cp("월별 예금현황 ( 2024.05 )"));
  EXPECT_EQ(books::listTitle(books::ListBook::Loan, {RangeKind::Day, "2024.05.01", "", ""}),
            cp("일별 대출현황 ( 2024.05.01 )"));
  EXPECT_EQ(
      books::listTitle(books::ListBook::Card, {RangeKind::Period, "2024.05.01", "2024.05.31", ""}),
      cp("기간별 카드내역 ( 2024.05.01 ~ 2024.05.31 )"));
}

}  // namespace
