// The rows a walk reads ahead: each served as the file holds it, the rows
// between those asked for too, within the budget (the walk's first rows); a row another cursor of
// this process changes is served no more while its neighbours stay; and a
// walk that followed the file is told so, going up or down.
#include <gtest/gtest.h>

#include <memory>

#include "TableFixture.h"
#include "platform/table/RowReadAhead.h"
#include "platform/table/TableState.h"

using namespace tabletest;
using xb::RowReadAhead;
using xb::Table;
using xb::TableState;

namespace {

class RowReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    std::vector<Trip> trips;
    for (int i = 1; i <= 3000; ++i)
      trips.push_back({tripNumber(i), "2024.03.01", "09:00", "D", i, ""});
    makeTrips(path, {{"NO", "NO", "", false, false}}, trips);
    XB_ASSERT_OK(writer.open(path));
    XB_ASSERT_OK(xb::FileHandle::open(path, false, &dbf));
    // The state the writer's cursor shares: its changes are told there.
    XB_ASSERT_OK(TableState::acquire(path, dbf, false, false, &st));
    XB_ASSERT_OK(st->refresh());
    ahead.sync(*st, true);
  }

  // Whether row r is served with the bytes the file holds now.
  bool servedAsInFile(uint32_t r) {
    const char* got = ahead.row(*st, r);
    std::string file(st->rowLength(), '\0');
    return got && st->readRow(r, file.data()) && std::string(got, file.size()) == file;
  }

  TempDir dir;
  std::filesystem::path path;
  Table writer;
  xb::FileHandle dbf;
  std::shared_ptr<TableState> st;
  RowReadAhead ahead;
};

TEST_F(RowReadAheadTest, ServesTheRowsAskedAndThoseBetweenThem) {
  XB_ASSERT_OK(ahead.read(*st, {40, 10, 12, 15, 900}));
  for (uint32_t r : {10u, 11u, 12u, 13u, 15u, 40u, 900u}) EXPECT_TRUE(servedAsInFile(r)) << r;
  // Outside the runs read.
  for (uint32_t r : {9u, 41u, 100u, 899u, 901u}) EXPECT_EQ(ahead.row(*st, r), nullptr) << r;
  EXPECT_EQ(ahead.followsFile(41), 0);

  // The budget holds the first rows of the walk's order, not the last.
  std::vector<uint32_t> all;
  for (uint32_t r = 3000; r >= 1; --r) all.push_back(r);
  XB_ASSERT_OK(ahead.read(*st, all));
  const uint32_t held = uint32_t(RowReadAhead::kBudgetBytes / st->rowLength());
  ASSERT_LT(held, 3000u);
  EXPECT_TRUE(servedAsInFile(3000));
  EXPECT_TRUE(servedAsInFile(3001 - held));
  EXPECT_EQ(ahead.row(*st, 3000 - held), nullptr);
  EXPECT_EQ(ahead.followsFile(3000 - held), -1);
}

TEST_F(RowReadAheadTest, ARowChangedSinceIsReadAnewWhileItsNeighboursStay) {
  XB_ASSERT_OK(ahead.read(*st, {10, 11, 12, 13, 14}));
  XB_ASSERT_OK(writer.goTo(12));
  XB_ASSERT_OK(writer.lock());
  XB_ASSERT_OK(writer.setInt("FARE", 777));
  XB_ASSERT_OK(writer.commit());
  XB_ASSERT_OK(writer.unlock());
  // Until the next positioning call's sync nothing is served.
  EXPECT_EQ(ahead.row(*st, 11), nullptr);
  XB_ASSERT_OK(st->refresh());
  ahead.sync(*st, true);
  EXPECT_EQ(ahead.row(*st, 12), nullptr);
  for (uint32_t r : {10u, 11u, 13u, 14u}) EXPECT_TRUE(servedAsInFile(r)) << r;
}

TEST_F(RowReadAheadTest, AWalkThatFollowedTheFileReadsOnFromItsNextRow) {
  struct Case {
    uint32_t from;
    int dir;
    size_t rows;
    uint32_t first, last;  // rows served
  } cases[] = {{500, +1, 20, 500, 519},
               {500, -1, 20, 481, 500},
               {2995, +1, 20, 2995, 3000},
               {3, -1, 20, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " going " << c.dir);
    XB_ASSERT_OK(ahead.readOnFrom(*st, c.from, c.dir, c.rows));
    for (uint32_t r = c.first; r <= c.last; ++r) EXPECT_TRUE(servedAsInFile(r)) << r;
    EXPECT_EQ(ahead.row(*st, c.first - 1), nullptr);
    EXPECT_EQ(ahead.row(*st, c.last + 1), nullptr);
    const uint32_t next = c.dir > 0 ? c.last + 1 : c.first - 1;
    EXPECT_EQ(ahead.followsFile(next), c.dir);
    EXPECT_EQ(ahead.followsFile(next + uint32_t(c.dir)), 0);
  }
}

}  // namespace
