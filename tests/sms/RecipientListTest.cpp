// Recipient lists: which rows become entries, duplicates, the counter, the
// record kept, a stopped build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "platform/table/Table.h"
#include "sms/RecipientList.h"

namespace {

// Builds recipient lists from a small DBF table, from its current row and from plain text, then
// compares them as flat strings. The fixture makes the table in a temporary folder, and the tests
// pass it to the list builders, which read it through its filter. A list build moves through the
// table, so the tests also check that the record current before it is current again afterwards.
struct Row {
  const char* name;
  const char* phone;
};

struct RecipientListTest : ::testing::Test {
  TempDir dir;
  xb::Table table;

  // A failed ASSERT here leaves just this helper; the calling test runs on.
  void fill(const std::vector<Row>& rows) {
    const auto dbf = dir / "R.DBF";
    ASSERT_TRUE(xb::createTable(dbf, {{"NAME", 'C', 10}, {"TEL", 'C', 14}}, 3).isOk());
    ASSERT_TRUE(table.open(dbf).isOk());
    for (const Row& row : rows)
      addRow(table, {{"NAME", cp(row.name)}, {"TEL", std::string(row.phone)}});
  }
  // Flattened to "name,phone," so that one vector comparison checks content, order and number of
  // entries.
  static std::vector<std::string> texts(const sms::RecipientList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list.entries) out.push_back(entry.name + "," + entry.phone + ",");
    return out;
  }
};

TEST_F(RecipientListTest, ListModeTakesRowsWithMoreThanSixDigitsOnceEach) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::string> entries;
    uint32_t counted;
  };
  const std::vector<Case> cases = {
      {"empty table", {}, {}, 0},
      {"six digits skipped, seven listed",
       {{"A", "123-456"}, {"B", "123-4567"}},
       {"B,1234567,"},
       2},
      {"duplicate keeps the first row's name",
       {{"김철수", "010-1234-5678"}, {"이영희", "01012345678"}, {"C", "02 555 1234"}},
       {cp("김철수") + ",01012345678,", "C,025551234,"},
       3},
      {"name trimmed, no number", {{" D  ", "031-123-4567"}, {"E", ""}}, {"D,0311234567,"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // R.DBF is made anew for each case, so the old table must be closed and its file removed
    // before fill creates it again.
    table.close();
    std::filesystem::remove(dir / "R.DBF");
    fill(c.rows);
    sms::RecipientList list = sms::listFromTable(table, "NAME", "TEL");
    EXPECT_EQ(texts(list), c.entries);
    // rows counts the rows visited, not the entries: the duplicate case visits 3 and lists 2. The
    // counter text shows this larger number.
    EXPECT_EQ(list.rows, c.counted);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(sms::counterText(list, sms::CounterStyle::Spaced),
              cp(" 전송 대상 : ") + std::to_string(c.counted));
  }
}

TEST_F(RecipientListTest, ListModeFollowsTheFilterAndRestoresTheRecord) {
  fill({{"A", "0101111111"}, {"B", "0102222222"}, {"C", "0103333333"}});
  ASSERT_TRUE(table.setFilter("NAME <> \"B\"").isOk());
  ASSERT_TRUE(table.goTo(3).isOk());
  std::vector<uint32_t> seen;
  sms::RecipientList list =
      sms::listFromTable(table, "NAME", "TEL", [&](uint32_t n, uint32_t total) {
        // Packs both arguments into one number: 12 is row 1 of 2 and 22 is row 2 of 2. The total
        // therefore leaves out the filtered row B.
        seen.push_back(n * 10 + total);
        return true;
      });
  EXPECT_EQ(texts(list), (std::vector<std::string>{"A,0101111111,", "C,0103333333,"}));
  EXPECT_EQ(seen, (std::vector<uint32_t>{12, 22}));
  EXPECT_EQ(table.recNo(), 3u);
}

TEST_F(RecipientListTest, AStoppedBuildIsIncompleteAndRestoresTheRecord) {
  fill({{"A", "0101111111"}, {"B", "0102222222"}, {"C", "0103333333"}});
  ASSERT_TRUE(table.goTo(2).isOk());
  // Returns false on its first call, where n is 1. One entry is in the list by then, so the
  // callback runs after its row was taken.
  sms::RecipientList list =
      sms::listFromTable(table, "NAME", "TEL", [](uint32_t n, uint32_t) { return n < 1; });
  EXPECT_FALSE(list.complete);
  EXPECT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(table.recNo(), 2u);
}

TEST_F(RecipientListTest, DirectModesTakeOneRecipient) {
  fill({{"최기사", "010-5555-6666"}});
  sms::RecipientList fromRow = sms::directFromRow(table, "NAME", "TEL");
  EXPECT_EQ(texts(fromRow), (std::vector<std::string>{cp("최기사") + ",01055556666,"}));
  EXPECT_EQ(sms::counterText(fromRow, sms::CounterStyle::Tight), cp(" 전송대상 : 최기사"));

  // "010-1-2" leaves five digits and is still accepted: the more-than-six-digits rule of list mode
  // does not apply here.
  sms::RecipientList fromText = sms::directFromText(cp("홍길동  "), "010-1-2");
  EXPECT_EQ(texts(fromText), (std::vector<std::string>{cp("홍길동") + ",01012,"}));
  EXPECT_EQ(sms::counterText(fromText, sms::CounterStyle::Spaced), cp(" 전송 대상 : 홍길동"));

  ASSERT_TRUE(table.goBottom().isOk());
  ASSERT_TRUE(table.skip(1).isOk());  // eof: no current row
  EXPECT_TRUE(sms::directFromRow(table, "NAME", "TEL").entries.empty());
}

}  // namespace
