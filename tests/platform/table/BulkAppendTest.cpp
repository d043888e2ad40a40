// The bulk append: the files it leaves are the bytes of one append and
// commit per row, its rows are counted only at the end, and rows it never
// finished leave the table as it was.
#include <gtest/gtest.h>

#include <random>

#include "TableFixture.h"
#include "platform/table/BulkAppend.h"
#include "platform/table/RowEdit.h"

using namespace tabletest;
using xb::BulkAppend;
using xb::Table;

namespace {

// Wide rows, so that a few thousand cross a block of the bulk append.
xb::Layout wideLayout() {
  return {{"NO", 'C', 10, 0},   {"NAME", 'C', 254, 0}, {"ADDR", 'C', 254, 0},
          {"FARE", 'N', 9, 0},  {"RATE", 'N', 7, 2},   {"PAID", 'L', 1, 0},
          {"MORE", 'C', 254, 0}, {"NOTE", 'M', 10, 0}, {"LOG", 'M', 10, 0}};
}

// Random values for the staged row of `t`, the memos sometimes blank.
xb::Status fillRandom(Table& t, std::mt19937& gen, uint32_t i) {
  auto text = [&gen](size_t most) {
    std::string s(gen() % (most + 1), ' ');
    for (char& c : s) c = char('A' + gen() % 26);
    return s;
  };
  xb::Status s = t.setString("NO", std::to_string(i));
  if (s) s = t.setString("NAME", text(254));
  if (s && gen() % 2) s = t.setString("ADDR", "\xbc\xad\xbf\xef " + text(40));  // 서울
  if (s) s = t.setInt("FARE", int64_t(gen() % 1000000000));
  if (s) s = t.setDouble("RATE", double(gen() % 100000) / 100);
  if (s) s = t.setBool("PAID", gen() % 2 == 0);
  if (s && gen() % 3 == 0) s = t.setString("MORE", text(254));
  if (s && gen() % 4 == 0) s = t.setMemo("NOTE", text(700));
  if (s && gen() % 5 == 0) s = t.setMemo("LOG", text(30));
  return s;
}

// Appends `n` random rows to `t`, each committed on its own.
xb::Status appendOneByOne(Table& t, uint32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  for (uint32_t i = 1; i <= n; ++i) {
    xb::RowEdit edit = xb::RowEdit::append(t);
    xb::Status s = edit.status();
    if (s) s = fillRandom(t, gen, i);
    if (s) s = edit.commit();
    if (!s) return s;
  }
  return xb::Status::ok();
}

// The same rows through the bulk append (not finished).
xb::Status addInBulk(Table& t, BulkAppend& rows, uint32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  for (uint32_t i = 1; i <= n; ++i) {
    xb::Status s = rows.stage();
    if (s) s = fillRandom(t, gen, i);
    if (s) s = rows.add();
    if (!s) return s;
  }
  return xb::Status::ok();
}

// Makes `dbf` with `before` rows already committed one by one.
void makeTable(const std::filesystem::path& dbf, uint32_t before, unsigned seed) {
  XB_ASSERT_OK(xb::createTable(dbf, wideLayout(), 9));
  Table t;
  XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
  XB_ASSERT_OK(appendOneByOne(t, before, seed));
}

// makeTable(), then `dbf` open exclusively in `t`.
void openMade(Table& t, const std::filesystem::path& dbf, uint32_t before, unsigned seed) {
  makeTable(dbf, before, seed);
  XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
}

std::filesystem::path memoOf(const std::filesystem::path& dbf) {
  return dbf.parent_path() / (dbf.stem().string() + ".SMT");
}

uint32_t headerCount(const std::filesystem::path& dbf) {
  std::string bytes = readFile(dbf);
  return uint32_t(uint8_t(bytes[4])) | uint32_t(uint8_t(bytes[5])) << 8 |
         uint32_t(uint8_t(bytes[6])) << 16 | uint32_t(uint8_t(bytes[7])) << 24;
}

}  // namespace

// The same random rows through the bulk append on an exclusive table and
// through one append and commit each: the table and memo files are the
// same bytes, for an empty table and one with rows, with a handful of rows
// and with enough to cross blocks.
TEST(BulkAppend, LeavesTheBytesOfOneCommitPerRow) {
  struct Case {
    unsigned seed;
    uint32_t before, added;
  };
  const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 7}, {4, 5, 40}, {5, 0, 9000}, {6, 3, 4500}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    TempDir dir;
    const auto bulk = dir.path() / "BULK.DBF", single = dir.path() / "SINGLE.DBF";
    makeTable(bulk, c.before, c.seed);
    // A copy, so that both carry the same stamp of a table made.
    std::filesystem::copy_file(bulk, single);
    std::filesystem::copy_file(memoOf(bulk), memoOf(single));
    {
      Table t;
      XB_ASSERT_OK(t.open(bulk, xb::OpenMode::Exclusive));
      BulkAppend rows(t);
      EXPECT_TRUE(rows.inBlocks());
      XB_ASSERT_OK(addInBulk(t, rows, c.added, c.seed * 7919));
      XB_ASSERT_OK(rows.finish());
      EXPECT_EQ(t.keyCount(), c.before + c.added);
    }
    {
      Table t;
      XB_ASSERT_OK(t.open(single, xb::OpenMode::Exclusive));
      XB_ASSERT_OK(appendOneByOne(t, c.added, c.seed * 7919));
    }
    EXPECT_TRUE(readFile(bulk) == readFile(single));
    EXPECT_TRUE(readFile(memoOf(bulk)) == readFile(memoOf(single)));
  }
}

// Until finish() the header does not count the rows, even after blocks
// reached the file: a writer killed then leaves the table as it was, and
// one that gives up (no finish()) leaves the same bytes as before.
TEST(BulkAppend, RowsAreCountedOnlyAtTheEnd) {
  TempDir dir;
  const auto dbf = dir.path() / "BULK.DBF";
  makeTable(dbf, 3, 11);

  EXPECT_EQ(inChild([&] {
              Table t;
              if (!t.open(dbf, xb::OpenMode::Exclusive)) return 1;
              BulkAppend rows(t);
              if (!addInBulk(t, rows, 6000, 12)) return 2;
              if (headerCount(dbf) != 3) return 3;
              _exit(0);  // killed before finish()
            }),
            0);
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf));
    EXPECT_EQ(t.keyCount(), 3u);
  }
  // The table the killed writer left still takes rows one by one.
  addRow(dbf, {{"NO", std::string("4")}});
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf));
    EXPECT_EQ(t.keyCount(), 4u);
    XB_ASSERT_OK(t.goBottom());
    EXPECT_EQ(t.getTrimmed("NO"), "4");
  }

  TempDir again;
  const auto given = again.path() / "BULK.DBF";
  std::string made;
  {
    Table t;
    openMade(t, given, 3, 11);
    made = readFile(given);
    BulkAppend rows(t);
    XB_ASSERT_OK(addInBulk(t, rows, 6000, 12));
    XB_ASSERT_OK(rows.stage());  // a row staged and never added
  }
  EXPECT_TRUE(readFile(given) == made);
}

// A table others may open, or one with tags, takes the rows one by one:
// each visible at once, every tag current.
TEST(BulkAppend, ASharedOrIndexedTableTakesRowsOneByOne) {
  TempDir dir;
  const auto dbf = dir.path() / "TRIP.DBF";
  makeTrips(dbf, {xb::TagDef{"NO", "NO", "", false, false}}, {});
  for (xb::OpenMode mode : {xb::OpenMode::Shared, xb::OpenMode::Exclusive}) {
    Table t;
    XB_ASSERT_OK(t.open(dbf, mode));
    BulkAppend rows(t);
    EXPECT_FALSE(rows.inBlocks());
    XB_ASSERT_OK(rows.stage());
    XB_ASSERT_OK(t.setString("NO", tripNumber(mode == xb::OpenMode::Shared ? 2 : 1)));
    XB_ASSERT_OK(rows.add());
    EXPECT_EQ(headerCount(dbf), mode == xb::OpenMode::Shared ? 1u : 2u);
    XB_ASSERT_OK(rows.finish());
  }
  Table t;
  XB_ASSERT_OK(t.open(dbf));
  t.setOrder(1);
  XB_ASSERT_OK(t.goTop());
  EXPECT_EQ(t.getString("NO"), tripNumber(1));
  XB_ASSERT_OK(t.seek(tripNumber(2), false));
  EXPECT_TRUE(t.found());
}

// add() without a staged row is refused and writes nothing.
TEST(BulkAppend, AddWithoutAStagedRowIsRefused) {
  TempDir dir;
  Table t;
  openMade(t, dir.path() / "BULK.DBF", 1, 3);
  BulkAppend rows(t);
  EXPECT_EQ(rows.add().code(), xb::StatusCode::InvalidArgument);
  XB_ASSERT_OK(rows.stage());
  XB_ASSERT_OK(rows.add());
  EXPECT_EQ(rows.add().code(), xb::StatusCode::InvalidArgument);
  XB_ASSERT_OK(rows.finish());
  EXPECT_EQ(t.keyCount(), 2u);
}
