// A backup taken while another process moves trips from DRD to DRH (with a
// memo) under its table locks: every archive, restored into a fresh folder,
// holds each trip in exactly one of the two tables, and every memo reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TableRows.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/RestoreRun.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTrips = 1500;

std::string memoOf(int trip) {
  return "trip " + std::to_string(trip) + std::string(trip % 90, '*');
}

void makeTables(const fs::path& data) {
  ASSERT_TRUE(xb::createTable(data / "OPENTRIP.DBF", {{"TRIP", 'N', 8, 0}}, 5));
  ASSERT_TRUE(xb::createTable(data / "DONETRIP.DBF", {{"TRIP", 'N', 8, 0}, {"NOTE", 'M', 10, 0}}, 5));
  xb::Table open;
  ASSERT_TRUE(open.open(data / "OPENTRIP.DBF"));
  ASSERT_TRUE(open.lockTable());
  for (int i = 1; i <= kTrips; ++i) addRow(open, {{"TRIP", int64_t(i)}});
  ASSERT_TRUE(open.unlock());
}

// The writer: closes one trip after another, both tables locked meanwhile.
// Writes one byte to `started` after the first moves, so the backups begin
// while trips are moving; paces itself so the moving outlasts a backup.
[[noreturn]] void closeTrips(const fs::path& data, int started) {
  xb::Table open, closed;
  if (!open.open(data / "OPENTRIP.DBF") || !closed.open(data / "DONETRIP.DBF")) _exit(2);
  for (uint32_t row = 1; row <= kTrips; ++row) {
    if (!open.lockTable() || !closed.lockTable()) _exit(3);
    if (!open.goTo(row)) _exit(4);
    int trip = static_cast<int>(open.getInt("TRIP"));
    xb::RowEdit add = xb::RowEdit::append(closed);
    if (!add.ok() || !closed.setInt("TRIP", trip) || !closed.setMemo("NOTE", memoOf(trip)) ||
        !add.commit())
      _exit(5);
    if (!xb::RowEdit(open).remove()) _exit(6);
    if (!closed.unlock() || !open.unlock()) _exit(7);
    if (row == 20 && write(started, "s", 1) != 1) _exit(8);
    usleep(500);
  }
  _exit(0);
}

std::vector<int> trips(xb::Table& table, bool checkMemo) {
  std::vector<int> out;
  for (xb::Status s = table.goTop(); s && !table.eof(); s = table.skip()) {
    int trip = static_cast<int>(table.getInt("TRIP"));
    if (checkMemo) {
      EXPECT_EQ(table.getMemo("NOTE"), memoOf(trip)) << trip;
    }
    out.push_back(trip);
  }
  return out;
}

}  // namespace

TEST(BackupWhileWriting, EachMovedTripIsInExactlyOneTableAndEveryMemoReads) {
  TempDir dir;
  fs::path data = dir / "data";
  fs::create_directories(data);
  makeTables(data);
  const std::vector<std::string> names = {"OPENTRIP.DBF", "DONETRIP.DBF/SMT"};
  auto old = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::seconds(10));

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  pid_t writer = fork();
  if (writer == 0) closeTrips(data, pipe[1]);
  char byte = 0;
  ASSERT_EQ(read(pipe[0], &byte, 1), 1);
  std::vector<fs::path> archives;
  data::SilentProgress quiet;
  int status = 0;
  for (int i = 0; waitpid(writer, &status, WNOHANG) == 0 && i < 20; ++i) {
    fs::path archive = dir / ("SL" + std::to_string(i) + ".ZIP2");
    data::BackupRun run(data, names, quiet);
    xb::Status s = run.run(archive);
    ASSERT_TRUE(s) << s.message().toStdString();
    archives.push_back(archive);
  }
  if (waitpid(writer, &status, WNOHANG) == 0) {
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
  }
  xb::setLockTimeout(old);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  int caughtMidway = 0;
  for (const fs::path& archive : archives) {
    SCOPED_TRACE(archive.filename().string());
    fs::path fresh = dir / ("restored-" + archive.stem().string());
    fs::create_directories(fresh);
    data::RestoreRun restore(fresh, names, quiet);
    ASSERT_TRUE(restore.run(archive));
    xb::Table open, closed;
    ASSERT_TRUE(open.open(fresh / "OPENTRIP.DBF"));
    ASSERT_TRUE(closed.open(fresh / "DONETRIP.DBF"));
    std::vector<int> all = trips(open, false);
    std::vector<int> moved = trips(closed, true);
    all.insert(all.end(), moved.begin(), moved.end());
    std::sort(all.begin(), all.end());
    if (!moved.empty() && moved.size() < static_cast<size_t>(kTrips)) ++caughtMidway;
    ASSERT_EQ(all.size(), static_cast<size_t>(kTrips));
    for (int i = 0; i < kTrips; ++i) ASSERT_EQ(all[i], i + 1);
  }
  EXPECT_GT(caughtMidway, 0);  // the backups did run while trips moved
}
