// Whole rows as stored: before-images put back, appended rows dropped again,
// seen by cursors of this process and of another one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TableFixture.h"
#include "platform/table/ScanProgress.h"
#include "platform/table/TableState.h"

using namespace tabletest;
using xb::StatusCode;
using xb::Table;

namespace {

class RawRows : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    makeTrips(path, {{"NO", "NO", "", false, false}},
              {{tripNumber(1), "2024.03.01", "09:00", "KIM", 10, ""},
               {tripNumber(2), "2024.03.01", "09:10", "LEE", 20, ""}});
    XB_ASSERT_OK(t.open(path));
    XB_ASSERT_OK(other.open(path));
    t.setOrder(1);
    other.setOrder(1);
  }
  // The row holding key i in cursor c; 0 when none.
  static uint32_t rowOf(Table& c, int i) {
    if (!c.seek(tripNumber(i), false).isOk() || !c.found()) return 0;
    return c.recNo();
  }
  void appendNo(int i) {
    XB_ASSERT_OK(t.appendBlank());
    XB_ASSERT_OK(t.setString("NO", tripNumber(i)));
    XB_ASSERT_OK(t.commit());
  }
  TempDir dir;
  std::filesystem::path path;
  Table t, other;
};

TEST_F(RawRows, ABeforeImagePutBackIsSeenByEveryCursor) {
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  std::string before = t.rowBytes();
  ASSERT_EQ(before.size(), 53u);
  EXPECT_EQ(before.substr(0, 11), " " + tripNumber(1));
  XB_ASSERT_OK(t.setString("NO", tripNumber(7)));
  XB_ASSERT_OK(t.commit());
  std::string after = t.rowBytes();
  EXPECT_EQ(after.substr(1, 10), tripNumber(7));
  XB_ASSERT_OK(t.setString("DRV", "PARK"));
  EXPECT_EQ(t.rowBytes(), after);  // a pending edit is not stored yet
  EXPECT_EQ(rowOf(other, 7), 1u);

  XB_ASSERT_OK(t.restoreRow(before));
  EXPECT_EQ(t.getString("NO"), tripNumber(1));
  EXPECT_EQ(t.getTrimmed("DRV"), "KIM");
  EXPECT_EQ(rowOf(other, 7), 0u);
  EXPECT_EQ(rowOf(other, 1), 1u);
  EXPECT_EQ(other.getTrimmed("DRV"), "KIM");

  // The delete flag travels with the image.
  std::string gone = before;
  gone[0] = '*';
  XB_ASSERT_OK(t.restoreRow(gone));
  EXPECT_TRUE(t.deleted());
  EXPECT_EQ(other.keyCount(), 1u);
  XB_ASSERT_OK(t.restoreRow(before));
  EXPECT_EQ(other.keyCount(), 2u);
  XB_ASSERT_OK(t.unlock());
}

TEST_F(RawRows, WhatCannotBeWrittenIsRefusedUntouched) {
  XB_ASSERT_OK(t.goTo(2));
  std::string image = t.rowBytes();
  ASSERT_FALSE(image.empty());
  std::string file = readFile(path);
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(t.restoreRow(image).code(), StatusCode::InvalidArgument);  // not locked
  XB_ASSERT_OK(t.lock());
  EXPECT_EQ(t.restoreRow(image + " ").code(), StatusCode::InvalidArgument);
  EXPECT_EQ(t.restoreRow(image.substr(1)).code(), StatusCode::InvalidArgument);
  EXPECT_EQ(t.dropLastRow(2).code(), StatusCode::InvalidArgument);  // no table lock
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(t.lockTable());
  for (uint32_t notLast : {0u, 1u, 3u}) {
    EXPECT_EQ(t.dropLastRow(notLast).code(), StatusCode::InvalidArgument) << notLast;
  }
  XB_ASSERT_OK(t.goTo(99));
  EXPECT_TRUE(t.rowBytes().empty());
  EXPECT_EQ(t.restoreRow(image).code(), StatusCode::InvalidArgument);  // at eof
  XB_ASSERT_OK(t.unlock());
  EXPECT_EQ(readFile(path), file);
  EXPECT_EQ(other.keyCount(), 2u);
}

TEST_F(RawRows, ADroppedRowVanishesEverywhereAndItsNumberIsReused) {
  XB_ASSERT_OK(t.lockTable());
  appendNo(3);
  EXPECT_EQ(rowOf(other, 3), 3u);
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t pid = fork();
  if (pid == 0) {
    auto step = [&](char say) {
      char c = 0;
      return write(toParent[1], &say, 1) == 1 && read(toChild[0], &c, 1) == 1;
    };
    Table seen;
    if (!seen.open(path)) _exit(1);
    seen.setOrder(1);
    if (rowOf(seen, 3) != 3 || !step('a')) _exit(2);
    // Dropped: gone from the tag, the counts and goTo().
    if (rowOf(seen, 3) != 0 || seen.keyCount() != 2 || seen.recCount() != 2) _exit(3);
    if (!seen.goTo(3) || !seen.eof() || !step('b')) _exit(4);
    // Appended again under the same number with another key.
    if (rowOf(seen, 3) != 0 || rowOf(seen, 4) != 3 || seen.keyCount() != 3) _exit(5);
    _exit(0);
  }
  char c = 0;
  EXPECT_EQ(read(toParent[0], &c, 1), 1);
  XB_EXPECT_OK(other.goTo(3));  // standing on the row that goes
  XB_EXPECT_OK(t.dropLastRow(3));
  EXPECT_EQ(t.recCount(), 2u);
  EXPECT_EQ(other.keyCount(), 2u);
  EXPECT_EQ(rowOf(other, 3), 0u);
  EXPECT_EQ(walk(other), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(std::filesystem::file_size(path),
            32u + 32 * 6 + 1 + 2 * 53 + 1);  // end mark moved back
  EXPECT_EQ(write(toChild[1], "b", 1), 1);
  EXPECT_EQ(read(toParent[0], &c, 1), 1);
  appendNo(4);
  EXPECT_EQ(t.recNo(), 3u);
  EXPECT_EQ(rowOf(other, 4), 3u);
  EXPECT_EQ(rowOf(other, 3), 0u);
  EXPECT_EQ(write(toChild[1], "d", 1), 1);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  XB_ASSERT_OK(t.unlock());
}

// A cursor standing on a row that another cursor (here, or a PC taking
// back a dead unit's append) dropped meanwhile: its lock() finds no row,
// lands at the end and keeps no lock, rather than reading the row beyond
// the table's end (cut off by then) or locking a row the table no longer
// counts, whose edit would put keys of a row beyond the count in the tags.
TEST_F(RawRows, ALockOnARowDroppedMeanwhileFindsNoRowAndKeepsNoLock) {
  xb::ThreadLockTimeout quick(std::chrono::milliseconds(300));
  XB_ASSERT_OK(t.lockTable());
  appendNo(3);
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(other.goTo(3));
  XB_ASSERT_OK(t.lockTable());
  XB_ASSERT_OK(t.dropLastRow(3));
  XB_ASSERT_OK(t.unlock());

  EXPECT_EQ(other.lock().code(), StatusCode::InvalidArgument);
  EXPECT_TRUE(other.eof());
  XB_EXPECT_OK(t.lockTable());  // no row lock left behind
  XB_EXPECT_OK(t.unlock());
  // The number goes to the next row appended, which other locks as any row.
  appendNo(4);
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(other.goTo(3));
  XB_EXPECT_OK(other.lock());
  EXPECT_EQ(other.getString("NO"), tripNumber(4));
  XB_EXPECT_OK(other.unlock());
}

// A pass over the rows (countWhere, a filter learning every row) that
// caught up before another cursor dropped the last row reads the rows it
// counted then: the dropped one, cut off the file meanwhile, is left out
// rather than failing the pass as a damaged file. The drop comes between
// the pass's chunks, from its progress report.
TEST(DroppedRowDuringAPass, ThePassEndsAtTheTablesEnd) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "WIDE.DBF";
  XB_ASSERT_OK(xb::createTable(
      path, {{"A", 'C', 250, 0}, {"B", 'C', 250, 0}, {"C", 'C', 250, 0}, {"D", 'C', 250, 0}}, 4));
  Table t, reader;
  XB_ASSERT_OK(t.open(path));
  // Rows for two chunks of a pass.
  const uint32_t rows = uint32_t(2 * xb::TableState::kScanBytes / 1001 + 10);
  XB_ASSERT_OK(t.lockTable());
  for (uint32_t i = 0; i < rows; ++i) {
    XB_ASSERT_OK(t.appendBlank());
    XB_ASSERT_OK(t.setString("A", "X"));
    XB_ASSERT_OK(t.commit());
  }
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(reader.open(path));

  bool dropped = false;
  xb::Status dropping;
  xb::ScanProgressScope between([&](uint32_t done, uint32_t total) {
    if (dropped || done >= total) return;
    dropped = true;
    dropping = t.lockTable();
    if (dropping) dropping = t.dropLastRow(t.recCount());
    if (dropping) dropping = t.unlock();
  });
  uint32_t count = 0;
  XB_EXPECT_OK(reader.countWhere("A = 'X'", &count));
  ASSERT_TRUE(dropped);
  XB_ASSERT_OK(dropping);
  EXPECT_TRUE(count == rows || count == rows - 1) << count;
  XB_EXPECT_OK(reader.countWhere("A = 'X'", &count));
  EXPECT_EQ(count, rows - 1);
}

TEST_F(RawRows, ManyNumbersWrittenAtOnceAreSeenHereAndByAnotherProcess) {
  appendNo(3);
  XB_ASSERT_OK(t.goTo(2));
  XB_ASSERT_OK(other.goTo(3));
  XB_ASSERT_OK(t.lockTable());
  XB_ASSERT_OK(t.setIntEach("FARE", {{1, 1111}, {2, -222}, {3, 9999999}}));
  XB_ASSERT_OK(t.unlock());
  EXPECT_EQ(t.recNo(), 2u);
  EXPECT_EQ(t.getInt("FARE"), -222);  // the cursor's own row read again
  EXPECT_EQ(t.getTrimmed("DRV"), "LEE");
  XB_ASSERT_OK(other.goTo(3));
  EXPECT_EQ(other.getInt("FARE"), 9999999);
  EXPECT_EQ(walk(other), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(inChild([&] {
              Table seen;
              if (!seen.open(path)) return 1;
              seen.setOrder(1);
              if (rowOf(seen, 1) != 1 || seen.getInt("FARE") != 1111) return 2;
              if (rowOf(seen, 2) != 2 || seen.getInt("FARE") != -222) return 3;
              return seen.keyCount() == 3 ? 0 : 4;
            }),
            0);
}

TEST_F(RawRows, ABatchThatCannotBeWrittenWholeWritesNothing) {
  const std::string file = readFile(path);
  const struct {
    const char* field;
    std::vector<std::pair<uint32_t, int64_t>> values;
    bool tableLocked;
  } cases[] = {{"FARE", {{1, 5}}, false},                // no table lock
               {"FARE", {{1, 5}, {2, 12345678}}, true},  // the second too wide
               {"FARE", {{1, 5}, {3, 7}}, true},         // no row 3
               {"DRV", {{1, 5}}, true}};                 // not a number field
  for (const auto& c : cases) {
    if (c.tableLocked) {
      XB_ASSERT_OK(t.lockTable());
    }
    EXPECT_EQ(t.setIntEach(c.field, c.values).code(), StatusCode::InvalidArgument) << c.field;
    if (c.tableLocked) {
      XB_ASSERT_OK(t.unlock());
    }
    EXPECT_EQ(readFile(path), file);
  }
  XB_ASSERT_OK(other.goTo(1));
  EXPECT_EQ(other.getInt("FARE"), 10);
}

// A walk steps on the index pages it read a moment before, without the
// lock. Another PC drops the last row meanwhile (the row sorts in the middle
// of the tag's order and ends the file's, and its bytes are cut off the
// file): the walk's next reads of rows ahead of it must pass over the row,
// not tell a damaged file, in either order, going down or up. Rounds, since the drop must come within the
// moment the walk goes on without the lock.
TEST(DroppedRowDuringAWalk, TheWalkGoesOnWithoutIt) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "TRIP.DBF";
  std::vector<Trip> trips;
  for (int i = 1; i <= 400; ++i) trips.push_back({tripNumber(i), "2024.03.01", "09:00", "KIM", i, ""});
  makeTrips(path, {{"NO", "NO", "", false, false}}, trips);
  Table t;
  XB_ASSERT_OK(t.open(path));
  for (int round = 0; round < 80; ++round) {
    // The tag's order and the file's, each down and up.
    t.setOrder(round % 4 < 2 ? 1 : 0);
    const int dir = round % 2 == 0 ? +1 : -1;
    XB_ASSERT_OK(t.lockTable());
    XB_ASSERT_OK(t.appendBlank());
    XB_ASSERT_OK(t.setString("NO", tripNumber(200)));
    XB_ASSERT_OK(t.commit());
    const uint32_t last = t.recNo();
    XB_ASSERT_OK(t.unlock());

    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      Table other;
      char c = 0;
      if (!other.open(path) || !other.lockTable()) _exit(1);
      if (write(toParent[1], "r", 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
      if (!other.dropLastRow(last)) _exit(3);
      _exit(write(toParent[1], "d", 1) == 1 ? 0 : 4);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    XB_ASSERT_OK(dir > 0 ? t.goTop() : t.goBottom());
    for (int i = 0; i < 40; ++i) XB_ASSERT_OK(t.skip(dir));
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    xb::Status s;
    while (s && !t.eof() && !t.bof()) s = t.skip(dir);
    int status = 0;
    waitpid(pid, &status, 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    XB_ASSERT_OK(s) << "round " << round << ", at row " << t.recNo();
    EXPECT_EQ(t.recCount(), 400u);
  }
}

}  // namespace
