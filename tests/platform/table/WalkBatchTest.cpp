// A long walk reads rows ahead and catches up with other processes in
// batches: still, a change by another cursor of this process is seen at the
// next step, and one by another process before the walk gets to the row.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"

using namespace tabletest;
using xb::Table;

namespace {

// 1000 trips, every other one driver A; NO runs backwards, so the NO tag
// walks the rows from the last to the first.
void makeLongTrips(const std::filesystem::path& path) {
  std::vector<Trip> trips;
  for (int i = 1; i <= 1000; ++i) {
    trips.push_back({tripNumber(1001 - i), "2024.03.01", "09:00", i % 2 ? "A" : "B", i, ""});
  }
  makeTrips(path, {{"NO", "NO", "", false, false}}, trips);
}

// Record numbers and fares of the rest of the walk going `dir`.
std::vector<std::pair<uint32_t, int64_t>> rest(Table& t, int dir) {
  std::vector<std::pair<uint32_t, int64_t>> out;
  while (!t.eof() && !t.bof()) {
    out.push_back({t.recNo(), t.getInt("FARE")});
    EXPECT_TRUE(t.skip(dir).isOk());
  }
  return out;
}

// A cursor in `order` under `filter`, `steps` rows into a walk going `dir`.
void walkInto(Table& t, int order, const char* filter, int dir, int steps) {
  t.setOrder(order);
  XB_ASSERT_OK(t.setFilter(filter));
  XB_ASSERT_OK(dir > 0 ? t.goTop() : t.goBottom());
  for (int i = 0; i < steps; ++i) XB_ASSERT_OK(t.skip(dir));
}

// Sets row r's fare.
int setFare(Table& w, uint32_t r, int64_t fare) {
  return w.goTo(r).isOk() && w.lock().isOk() && w.setInt("FARE", fare).isOk() &&
                 w.commit().isOk() && w.unlock().isOk()
             ? 0
             : 1;
}

TEST(WalkBatch, ALongWalkSeesChangesAheadOfIt) {
  struct Case {
    int order;
    const char* filter;
    int dir;
    bool otherProcess;
  } cases[] = {
      {0, "", +1, false},
      {1, "", +1, false},
      {0, "DRV = \"A\"", +1, false},
      {1, "DRV = \"A\"", +1, false},
      {1, "", -1, false},
      {0, "DRV = \"A\"", -1, false},
      {0, "", +1, true},
      {1, "", +1, true},
      {1, "DRV = \"A\"", +1, true},
      {0, "DRV = \"A\"", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "order " << c.order << " filter " << c.filter << " dir "
                                      << c.dir << " process " << c.otherProcess);
    TempDir dir;
    auto path = dir.path() / "TRIP.DBF";
    makeLongTrips(path);
    Table reader, ahead;
    XB_ASSERT_OK(reader.open(path));
    XB_ASSERT_OK(ahead.open(path));
    // Past the walk's first steps: it reads ahead and batches from here.
    walkInto(reader, c.order, c.filter, c.dir, 40);
    walkInto(ahead, c.order, c.filter, c.dir, 41);
    const uint32_t next = ahead.recNo();  // read ahead by the reader already
    // Rows the reader reaches after any batch of steps, another process
    // or not: one changes, one goes.
    for (int i = 0; i < 150; ++i) XB_ASSERT_OK(ahead.skip(c.dir));
    const uint32_t far = ahead.recNo();
    XB_ASSERT_OK(ahead.skip(c.dir));
    const uint32_t gone = ahead.recNo();

    auto write = [&] {
      Table w;
      if (!w.open(path)) return 1;
      if (!c.otherProcess && setFare(w, next, 555555) != 0) return 2;
      if (setFare(w, far, 777777) != 0) return 3;
      return w.goTo(gone).isOk() && w.lock().isOk() && w.deleteRecord().isOk() && w.unlock().isOk()
                 ? 0
                 : 4;
    };
    ASSERT_EQ(c.otherProcess ? inChild(write) : write(), 0);

    // The reader goes on first: a cursor of this process that looks now
    // would catch the reader's state up for it.
    XB_ASSERT_OK(reader.skip(c.dir));
    auto got = rest(reader, c.dir);
    ASSERT_FALSE(got.empty());

    Table fresh;
    XB_ASSERT_OK(fresh.open(path));
    fresh.setOrder(c.order);
    XB_ASSERT_OK(fresh.setFilter(c.filter));
    XB_ASSERT_OK(fresh.goTo(got.front().first));
    auto expected = rest(fresh, c.dir);
    ASSERT_EQ(expected.front().first, next);
    EXPECT_EQ(expected.front().second, c.otherProcess ? int64_t(next) : 555555);
    ASSERT_NE(std::find(expected.begin(), expected.end(), std::make_pair(far, int64_t(777777))),
              expected.end());
    EXPECT_EQ(got, expected);
  }
}

// A scope set in the middle of a long walk holds from the walk's next step:
// entries between the row it stands on and the scope are passed over.
TEST(WalkBatch, AScopeSetInALongWalkHoldsAtItsNextStep) {
  TempDir dir;
  auto path = dir.path() / "TRIP.DBF";
  makeLongTrips(path);
  struct Case {
    int dir;
    int low, high;  // the scope, in trip numbers
    int landed;     // the trip number the step lands on
  } cases[] = {{+1, 100, 200, 100}, {-1, 100, 200, 200}, {+1, 30, 60, 42}, {-1, 700, 990, 959}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dir << " into " << c.low << ".." << c.high);
    Table t;
    XB_ASSERT_OK(t.open(path));
    walkInto(t, 1, "", c.dir, 40);
    ASSERT_EQ(t.getTrimmed("NO"), tripNumber(c.dir > 0 ? 41 : 960));
    t.setScope(tripNumber(c.low), tripNumber(c.high));
    XB_ASSERT_OK(t.skip(c.dir));
    EXPECT_EQ(t.getTrimmed("NO"), tripNumber(c.landed));
  }
}

// A walk that edits every row it passes reads each row as committed, and
// a row another cursor changes ahead of it is read anew when it gets there.
TEST(WalkBatch, AWalkThatEditsItsRowsReadsWhatItWrote) {
  TempDir dir;
  auto path = dir.path() / "TRIP.DBF";
  makeLongTrips(path);
  Table t, other;
  XB_ASSERT_OK(t.open(path));
  XB_ASSERT_OK(other.open(path));
  t.setOrder(1);
  int steps = 0;
  for (xb::Status s = t.goTop(); s.isOk() && !t.eof(); s = t.skip(1), ++steps) {
    const int64_t fare = t.getInt("FARE");
    XB_ASSERT_OK(t.lock());
    XB_ASSERT_OK(t.setInt("FARE", fare + 1));
    XB_ASSERT_OK(t.commit());
    XB_ASSERT_OK(t.unlock());
    if (steps == 100) {
      ASSERT_EQ(setFare(other, t.recNo() - 50, 5), 0);  // 50 rows ahead
    }
  }
  EXPECT_EQ(steps, 1000);
  t.setOrder(0);
  XB_ASSERT_OK(t.goTop());
  auto fares = rest(t, +1);
  ASSERT_EQ(fares.size(), 1000u);
  for (const auto& [r, fare] : fares) {
    SCOPED_TRACE(r);
    EXPECT_EQ(fare, r == 1000 - 100 - 50 ? 6 : int64_t(r) + 1);
  }
}

}  // namespace
