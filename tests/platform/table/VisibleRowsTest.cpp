// A cursor's filter read-ahead: a walk under a filter still sees, at its
// next move, every change another cursor or process committed after the
// walk began, in natural and in tag order, with and without an index file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TableFixture.h"
#include "platform/table/VisibleRows.h"

using namespace tabletest;
using xb::Table;

namespace {

// 300 trips; every tenth is driver A. NO runs backwards, so the NO tag
// walks the rows from the last to the first.
std::vector<Trip> trips() {
  std::vector<Trip> out;
  for (int i = 1; i <= 300; ++i) {
    out.push_back({tripNumber(301 - i), "2024.03.01", "09:00", i % 10 == 0 ? "A" : "B", i, ""});
  }
  return out;
}

const char* const kFilter = "DRV = \"A\"";

// Rows ahead of the reader in both orders: 155 joins the filter, 150
// leaves it, 160 stays with a new fare, and a new row joins at the end.
// With `flood`, so many edits follow that the read-ahead cannot tell
// which rows they touched.
int writeChanges(const std::filesystem::path& path, bool flood) {
  Table w;
  if (!w.open(path)) return 1;
  auto edit = [&](uint32_t r, const char* field, const std::string& value) {
    return w.goTo(r).isOk() && w.lock().isOk() && w.setString(field, value).isOk() &&
           w.unlock().isOk();
  };
  if (!edit(155, "DRV", "A") || !edit(150, "DRV", "B") || !edit(160, "FARE", "777")) return 2;
  if (!w.appendBlank() || !w.setString("NO", "       999") || !w.setString("DRV", "A") ||
      !w.unlock()) {
    return 3;
  }
  for (int i = 0; flood && i < 4200; ++i) {
    if (!edit(1, "TM", i % 2 ? "10:00" : "11:00")) return 4;
  }
  return 0;
}

// Record numbers and fares of the rest of the walk.
std::vector<std::pair<uint32_t, int64_t>> rest(Table& t) {
  std::vector<std::pair<uint32_t, int64_t>> out;
  while (!t.eof()) {
    out.push_back({t.recNo(), t.getInt("FARE")});
    EXPECT_TRUE(t.skip(1).isOk());
  }
  return out;
}

TEST(VisibleRows, AWalkSeesWhatOthersCommitAfterItBegan) {
  struct Case {
    bool tags;
    int order;
    bool otherProcess;
    bool flood;
  } cases[] = {
      {true, 0, false, false}, {true, 1, false, false},  {true, 0, true, false},
      {true, 1, true, false},  {false, 0, false, false}, {false, 0, true, false},
      {true, 1, false, true},  {true, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tags " << c.tags << " order " << c.order << " process "
                                      << c.otherProcess << " flood " << c.flood);
    TempDir dir;
    auto path = dir.path() / "TRIP.DBF";
    std::vector<xb::TagDef> tags;
    if (c.tags) tags.push_back({"NO", "NO", "", false, false});
    makeTrips(path, tags, trips());
    Table reader;
    XB_ASSERT_OK(reader.open(path));
    reader.setOrder(c.order);
    XB_ASSERT_OK(reader.setFilter(kFilter));
    XB_ASSERT_OK(reader.goTop());
    XB_ASSERT_OK(reader.skip(1));
    uint32_t at = reader.recNo();
    ASSERT_EQ(at, c.order == 0 ? 20u : 290u);
    EXPECT_EQ(reader.keyCount(), 30u);

    if (c.otherProcess) {
      pid_t pid = fork();
      if (pid == 0) _exit(writeChanges(path, c.flood));
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0);
    } else {
      ASSERT_EQ(writeChanges(path, c.flood), 0);
    }

    // A cursor opened now, with nothing read ahead, tells the truth.
    Table fresh;
    XB_ASSERT_OK(fresh.open(path));
    fresh.setOrder(c.order);
    XB_ASSERT_OK(fresh.setFilter(kFilter));
    XB_ASSERT_OK(fresh.goTo(at));
    XB_ASSERT_OK(fresh.skip(1));
    auto expected = rest(fresh);
    ASSERT_EQ(expected.size(), 29u);  // 28 still ahead, one joined, one left, one appended

    XB_ASSERT_OK(reader.skip(1));
    EXPECT_EQ(rest(reader), expected);
    EXPECT_EQ(reader.keyCount(), 31u);
  }
}

// The trips with the NO tag, a reader under the filter and a writer.
class ReaderAndWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    makeTrips(path, {{"NO", "NO", "", false, false}}, trips());
    XB_ASSERT_OK(reader.open(path));
    XB_ASSERT_OK(writer.open(path));
    XB_ASSERT_OK(reader.setFilter(kFilter));
  }
  TempDir dir;
  std::filesystem::path path;
  Table reader, writer;
};

TEST_F(ReaderAndWriter, CountsAndPositionsFollowDeletions) {
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    reader.setOrder(order);
    XB_ASSERT_OK(reader.goTo(order == 0 ? 100 : 200));
    uint32_t count = reader.keyCount(), position = reader.keyPosition();
    // A row that comes before the current one in this order.
    uint32_t gone = order == 0 ? 50 : 250;
    XB_ASSERT_OK(writer.goTo(gone));
    XB_ASSERT_OK(writer.lock());
    XB_ASSERT_OK(writer.deleteRecord());
    XB_ASSERT_OK(writer.unlock());
    EXPECT_EQ(reader.keyCount(), count - 1);
    EXPECT_EQ(reader.keyPosition(), position - 1);
  }
}

TEST_F(ReaderAndWriter, ARowDroppedAndAppendedAgainIsReadAgain) {
  // Appends row 301 under the filter; the reader lands on it at the bottom.
  auto appendAndLand = [&](int fare) {
    appendTrip(writer, {tripNumber(999), "2024.03.01", "09:00", "A", fare, ""});
    XB_ASSERT_OK(reader.goBottom());
    ASSERT_EQ(reader.recNo(), 301u);
    EXPECT_EQ(reader.getInt("FARE"), fare);
  };
  auto drop = [&] {
    XB_ASSERT_OK(writer.lockTable());
    XB_ASSERT_OK(writer.dropLastRow(301));
    XB_ASSERT_OK(writer.unlock());
  };
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    reader.setOrder(order);
    appendAndLand(111);
    drop();
    EXPECT_EQ(reader.keyCount(), 30u);
    XB_ASSERT_OK(reader.goBottom());
    EXPECT_EQ(reader.recNo(), order == 0 ? 300u : 10u);
    // The number comes back with other bytes; what was read of it is stale.
    appendAndLand(222);
    drop();
  }
}

}  // namespace
