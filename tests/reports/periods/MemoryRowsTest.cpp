// Rows read into memory meet the rows a walk of the cursor meets, in its
// order and with its values, however the table is narrowed, and leave the
// table as they found it.
#include <gtest/gtest.h>

#include <functional>

#include "PrintFixtures.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "platform/table/Table.h"
#include "reports/periods/MemoryRows.h"

namespace {

// Checks rows held in memory against a walk of the table itself. walk() turns either row source
// into a list of Seen, so cursor and copy are compared by record number and field text. The
// fixture builds one file of twelve rows; the tests narrow it, read it into the shared held object
// and walk both. Each read has to replace what the one before left in held, and a second walk of
// the cursor shows that its narrowing survived.
struct Seen {
  uint32_t recNo;
  std::string key, name, amount;
  bool operator==(const Seen&) const = default;
};

// Starts from goTop(), so a source that has run to its end can be walked again. The names differ
// in case from those given to held, which has to find them all the same.
std::vector<Seen> walk(ReportRows& rows) {
  const int key = rows.fieldIndex("key"), name = rows.fieldIndex("NAME"),
            amount = rows.fieldIndex("AMOUNT");
  std::vector<Seen> seen;
  XB_EXPECT_OK(rows.goTop());
  while (!rows.eof()) {
    seen.push_back(
        {rows.recNo(), rows.getString(key), rows.getString(name), rows.getString(amount)});
    XB_EXPECT_OK(rows.skip());
  }
  return seen;
}

class MemoryRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(xb::createTable(
        dir / "T.DBF", {{"KEY", 'C', 4}, {"NAME", 'C', 6}, {"AMOUNT", 'N', 9}, {"NOTE", 'M', 10}},
        4));
    {
      // The exclusive table lives only inside these braces, so it is closed before the fixture
      // opens the file again.
      xb::Table build;
      XB_ASSERT_OK(build.open(dir / "T.DBF", xb::OpenMode::Exclusive));
      XB_ASSERT_OK(build.indexTag({"KEY", "KEY", "", false, false}));
      XB_ASSERT_OK(build.indexTag({"UKEY", "KEY", "", false, true}));
      XB_ASSERT_OK(build.indexTag({"DKEY", "KEY", "", true, false}));
    }
    XB_ASSERT_OK(table.open(dir / "T.DBF"));
    // Rows of one key lie apart in the file; Hangul and amounts fill their
    // fields; every fourth row is deleted.
    const char* keys[] = {"C", "A", "B", "C", "D", "B", "A", "C", "B", "E", "C", "B"};
    // Records 1 to 12 take the keys in turn, and i = 3, 7 and 11 delete records 4, 8 and 12. Nine
    // rows stay: A in 2 and 7, B in 3, 6 and 9, C in 1 and 11, D in 5, E in 10. Record 3 holds 2 *
    // 100 - 300 = -100, so the filter AMOUNT > 0 drops it.
    for (int i = 0; i < 12; ++i) {
      addRow(table, {{"KEY", std::string(keys[i])},
                     {"NAME", i % 3 ? "N" + std::to_string(i) : Cp949("가나다")},
                     {"AMOUNT", int64_t(i % 5 == 0 ? 999'999'999 : i * 100 - 300)},
                     {"NOTE", std::string("memo")}});
      if (i % 4 == 3) {
        XB_ASSERT_OK(table.lock());
        XB_ASSERT_OK(table.deleteRecord());
        XB_ASSERT_OK(table.unlock());
      }
    }
  }

  TempDir dir;
  xb::Table table;
  reports::MemoryRows held{{"KEY", "name", "AMOUNT", "NOTE", "NONE"}};
};

TEST_F(MemoryRowsTest, MeetsTheRowsTheCursorMeetsAndLeavesTheTableAsItWas) {
  const struct {
    const char* name;
    std::function<void(xb::Table&)> narrow;
    bool scattered;  // the order's rows lie apart in the file
  } cases[] = {
      {"order and scope",
       [](xb::Table& t) {
         t.setOrder("KEY");
         t.setScope("B", "C");
       },
       true},
      {"order, scope and filter",
       [](xb::Table& t) {
         t.setOrder("KEY");
         t.setScope("B", "D");
         XB_EXPECT_OK(t.setFilter("AMOUNT > 0"));
       },
       true},
      {"order alone", [](xb::Table& t) { t.setOrder("KEY"); }, true},
      {"order of one key",
       [](xb::Table& t) {
         t.setOrder("KEY");
         t.setScope("B", "B");
       },
       false},
      {"descending order", [](xb::Table& t) { t.setOrder("DKEY"); }, true},
      {"unique order", [](xb::Table& t) { t.setOrder("UKEY"); }, false},
      {"natural order", [](xb::Table& t) { t.setOrder(0); }, false},
      {"row set",
       [](xb::Table& t) {
         t.setOrder("KEY");
         t.setRowSet({12, 3, 6, 9, 2});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the table, so the narrowing of the case before is taken off first. The order
    // needs no reset because each case sets its own.
    table.clearRowSet();
    XB_ASSERT_OK(table.setFilter(""));
    table.clearScope();
    c.narrow(table);
    TableRows cursor(table);
    const std::vector<Seen> expected = walk(cursor);
    // Two empty walks would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
    bool scattered = !c.scattered;
    XB_ASSERT_OK(reports::MemoryRows::scattered(table, &scattered));
    EXPECT_EQ(scattered, c.scattered);
    XB_ASSERT_OK(held.read(table));
    EXPECT_EQ(held.size(), expected.size());
    EXPECT_EQ(walk(held), expected);
    EXPECT_EQ(walk(cursor), expected);  // order, scope, filter and row set kept
  }
}

TEST_F(MemoryRowsTest, HoldsNoMemoOrUnknownFieldAndFindsRowsByNumber) {
  table.setOrder("KEY");
  XB_ASSERT_OK(held.read(table));
  EXPECT_EQ(held.fieldIndex("NOTE"), -1);
  EXPECT_EQ(held.fieldIndex("NONE"), -1);
  EXPECT_EQ(held.getString(-1), "");
  const std::vector<Seen> all = walk(held);
  XB_ASSERT_OK(held.goToRecordOrEnd(all[3].recNo));
  EXPECT_EQ(held.recNo(), all[3].recNo);
  XB_ASSERT_OK(held.goToRecordOrEnd(4));  // deleted: not among the rows
  EXPECT_TRUE(held.eof());
  EXPECT_EQ(held.getString(held.fieldIndex("KEY")), "");
  XB_ASSERT_OK(held.skip());
  EXPECT_TRUE(held.eof());
  // Record 0 leads to the first row, whereas a number not held, such as 4 above, leads to the end.
  XB_ASSERT_OK(held.goToRecordOrEnd(0));
  EXPECT_EQ(held.recNo(), all[0].recNo);
}

TEST_F(MemoryRowsTest, KeepsTheRowsAskedForAndAllWhenAskingFails) {
  table.setOrder("KEY");
  XB_ASSERT_OK(held.read(table));
  const std::vector<Seen> all = walk(held);
  const int key = held.fieldIndex("KEY");
  const xb::Status refused = xb::Status::error(xb::StatusCode::IoError, QStringLiteral("read"));
  int asked = 0;
  // The callback drops the rows it is asked about and fails on the third. Two are refused by then,
  // and still none may be missing afterwards.
  EXPECT_FALSE(held.keepWhere([&](bool* keep) {
    *keep = false;
    return ++asked == 3 ? refused : xb::Status::ok();
  }));
  EXPECT_EQ(walk(held), all);
  XB_ASSERT_OK(held.keepWhere([&](bool* keep) {
    *keep = held.getString(key) == "B   ";
    return xb::Status::ok();
  }));
  std::vector<Seen> kept;
  for (const Seen& s : all)
    if (s.key == "B   ") kept.push_back(s);
  // B stands in records 3, 6, 9 and 12, and 12 is deleted, which leaves three.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(walk(held), kept);
}

}  // namespace
