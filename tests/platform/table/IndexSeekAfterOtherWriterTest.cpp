// A PC seeking right after another PC changed the keys it has just sought:
// the index pages the seeking process keeps (their bytes and the nodes
// decoded from them) answer for none of the pages the other one changed.
// The writer, a child process, renumbers a trip at each turn and now and
// then appends enough trips to split pages; after each of its commits the
// reader seeks, with no pause, the number that went, the number that came
// and the trips around them, which it sought just before.
#include <gtest/gtest.h>
#include <unistd.h>

#include "TableFixture.h"

namespace {

// A trip number as the NO field stores it: right-aligned in ten places.
std::string tripNumber(int i) {
  const std::string digits = std::to_string(i);
  return std::string(10 - digits.size(), ' ') + digits;
}

constexpr int kFirstTrips = 600;
constexpr int kTurns = 60;
constexpr int kAppendEvery = 10;
constexpr int kAppended = 80;

// The number trip `row` takes at the writer's turn `turn` (1-based).
std::string renumbered(int turn) { return tripNumber(100000 + turn); }
// The row the writer renumbers at `turn`: spread over the whole tag.
int rowOfTurn(int turn) { return 1 + (turn * 97) % kFirstTrips; }
// The number of the i-th trip appended at `turn`.
std::string appendedNumber(int turn, int i) { return tripNumber(200000 + turn * 1000 + i); }

// The writer's turns: renumber, append now and then, commit, tell, wait.
int writer(const std::filesystem::path& dbf, int told, int next) {
  xb::Table t;
  if (!t.open(dbf) || !t.setOrder("NO")) return 2;
  for (int turn = 1; turn <= kTurns; ++turn) {
    xb::Status s = t.goTo(uint32_t(rowOfTurn(turn)));
    if (s) s = t.lock();
    if (s) s = t.setString("NO", renumbered(turn));
    if (s) s = t.commit();
    if (s) s = t.unlock();
    for (int i = 0; s && turn % kAppendEvery == 0 && i < kAppended; ++i) {
      s = t.appendBlank();
      if (s) s = t.setString("NO", appendedNumber(turn, i));
      if (s) s = t.commit();
      if (s) s = t.unlock();
    }
    if (!s) return 3;
    char c = 0;
    if (write(told, "w", 1) != 1 || read(next, &c, 1) != 1) return 4;
  }
  return 0;
}

// Where a seek of `number` lands: its row when found, 0 when not.
uint32_t seekRow(xb::Table& t, const std::string& number) {
  xb::Status s = t.seek(number);
  EXPECT_TRUE(s.isOk()) << s.message().toStdString();
  return t.found() ? t.recNo() : 0;
}

TEST(IndexSeekAfterOtherWriter, EverySeekFindsTheNumbersTheOtherProcessJustWrote) {
  TempDir dir;
  const std::filesystem::path dbf = dir.path() / "TRIPS.DBF";
  std::vector<tabletest::Trip> trips;
  for (int i = 1; i <= kFirstTrips; ++i) trips.push_back({tripNumber(i), "2024.06.01", "", "", 0, ""});
  tabletest::makeTrips(dbf, {xb::TagDef{"NO", "NO", "", false, false}}, trips);

  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  ASSERT_TRUE(t.setOrder("NO"));
  // Every page of the tag read, kept and decoded before the writer starts.
  for (int i = 1; i <= kFirstTrips; ++i) ASSERT_EQ(seekRow(t, tripNumber(i)), uint32_t(i));

  int toReader[2], toWriter[2];
  ASSERT_EQ(pipe(toReader), 0);
  ASSERT_EQ(pipe(toWriter), 0);
  const pid_t pid = fork();
  if (pid == 0) _exit(writer(dbf, toReader[1], toWriter[0]));
  ASSERT_GT(pid, 0);

  uint32_t rows = kFirstTrips;
  for (int turn = 1; turn <= kTurns; ++turn) {
    char c = 0;
    ASSERT_EQ(read(toReader[0], &c, 1), 1) << "the writer stopped at turn " << turn;
    const int row = rowOfTurn(turn);
    EXPECT_EQ(seekRow(t, tripNumber(row)), 0u) << "turn " << turn;
    EXPECT_EQ(seekRow(t, renumbered(turn)), uint32_t(row)) << "turn " << turn;
    for (int near = std::max(1, row - 3); near <= std::min(kFirstTrips, row + 3); ++near) {
      // A row renumbered at an earlier turn answers to its new number only.
      const bool moved = near != row && [&] {
        for (int earlier = 1; earlier < turn; ++earlier) {
          if (rowOfTurn(earlier) == near) return true;
        }
        return false;
      }();
      if (!moved && near != row) {
        EXPECT_EQ(seekRow(t, tripNumber(near)), uint32_t(near)) << "turn " << turn;
      }
    }
    if (turn % kAppendEvery == 0) {
      for (int i = 0; i < kAppended; ++i) {
        EXPECT_EQ(seekRow(t, appendedNumber(turn, i)), rows + uint32_t(i) + 1) << "turn " << turn;
      }
      rows += kAppended;
    }
    ASSERT_EQ(write(toWriter[1], "r", 1), 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
