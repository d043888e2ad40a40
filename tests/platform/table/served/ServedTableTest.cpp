// A table opened through the table server behaves as the same table opened
// from the folder: one script of calls runs on a local copy and on a served
// copy of one fixture, and every observable result must agree.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

#include "ServedFixture.h"
#include "table/TableFixture.h"
#include "platform/table/RowEdit.h"
#include "platform/table/locks/LockWaitWatch.h"

namespace servedtabletest {

using servedtest::ServedFolder;
using tabletest::tripNumber;

using servedtest::kTrips;
constexpr int kRows = 150;  // long enough for walks taken in batches

void makeFixture(const std::filesystem::path& path) {
  std::vector<tabletest::Trip> trips;
  for (int i = 1; i <= kRows; ++i) {
    trips.push_back({tripNumber(i), "2026-12-" + std::to_string(10 + i % 3), "09:00",
                     "D" + std::to_string(i % 7), int64_t(1000 * (i % 13)),
                     i % 10 == 0 ? "메모 " + std::to_string(i) : ""});
  }
  tabletest::makeTrips(path,
                       {{"NO", "NO", "", false, false},
                        {"DRV", "DRV+NO", "", false, false},
                        {"FAREDN", "STR(FARE,7)", "FARE > 3000", true, false}},
                       trips);
  // A few rows deleted: hidden from every walk and count.
  xb::Table t;
  XB_ASSERT_OK(t.open(path, xb::OpenMode::Exclusive));
  for (uint32_t r : {4u, 40u, 41u}) {
    XB_ASSERT_OK(t.goTo(r));
    XB_ASSERT_OK(t.deleteRecord());
  }
}

std::string told(const xb::Status& s) {
  return s.isOk() ? "ok" : std::to_string(int(s.code())) + " " + s.message().toStdString();
}

// What a caller can see of the cursor.
std::string seen(xb::Table& t) {
  std::ostringstream o;
  o << "rec=" << t.recNo() << (t.bof() ? " bof" : "") << (t.eof() ? " eof" : "")
    << (t.found() ? " found" : "") << (t.deleted() ? " deleted" : "") << " count=" << t.recCount()
    << " order=" << t.order() << "/" << t.orderName() << " [" << t.getTrimmed("NO") << "|"
    << t.getString("DRV") << "|" << t.getInt("FARE") << "|" << t.getDouble("FARE") << "|"
    << t.getMemo("NOTE") << "]";
  return o.str();
}

std::string walked(xb::Table& t, long step, int limit = 400) {
  std::ostringstream o;
  o << told(step > 0 ? t.goTop() : t.goBottom());
  for (int i = 0; i < limit && !t.eof() && !t.bof(); ++i) {
    o << " " << t.recNo() << ":" << t.getInt("FARE");
    o << told(t.skip(step)).substr(0, 2);
  }
  return o.str() + " | " + seen(t);
}

// Two cursors on the table, opened the way under test.
struct Cursors {
  std::function<xb::Status(xb::Table&, xb::OpenMode)> open;
  xb::Table a, b;
};

struct Step {
  const char* name;
  std::function<void(Cursors&, std::ostream&)> run;
};

const std::vector<Step>& script() {
  // Each step writes what it saw into `o`; << runs its operands in order.
  static const std::vector<Step> steps = {
      {"open and order",
       [](Cursors& c, std::ostream& o) {
         o << told(c.open(c.a, xb::OpenMode::Shared)) << told(c.open(c.b, xb::OpenMode::Shared));
         o << seen(c.a) << c.a.tagCount() << c.a.tag(3).key << c.a.tag(3).condition;
         o << c.a.setOrder(std::string_view("drv")) << seen(c.a);
         o << c.a.setOrder(std::string_view("none")) << seen(c.a);
         c.a.setOrder(1);
         o << seen(c.a) << c.a.fieldIndex("fare") << c.a.fieldType("NOTE");
       }},
      {"seek hard and soft",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.seek(tripNumber(17))) << seen(c.a);
         o << told(c.a.seek("   9999", false)) << seen(c.a);
         o << told(c.a.seek("   9999", true)) << seen(c.a);
         o << told(c.a.seek(tripNumber(40))) << seen(c.a);  // a deleted row
         c.a.setOrder(0);
         o << told(c.a.seek(tripNumber(1))) << seen(c.a);
       }},
      {"walks both ways past the ends",
       [](Cursors& c, std::ostream& o) {
         c.a.setOrder("DRV");
         o << walked(c.a, 1) << walked(c.a, -1);
         o << told(c.a.skip(1)) << seen(c.a) << told(c.a.skip(-1)) << seen(c.a);
         o << told(c.a.goTop()) << told(c.a.skip(-1)) << seen(c.a) << told(c.a.skip(7)) << seen(c.a);
         o << told(c.a.skip(-3)) << seen(c.a) << told(c.a.skip(500)) << seen(c.a);
         o << told(c.a.goTo(41)) << seen(c.a) << told(c.a.goTo(9999)) << seen(c.a);
         c.a.setOrder("FAREDN");
         o << walked(c.a, 1) << walked(c.a, -1);
       }},
      {"a walk that stops half-way, reads and writes",
       [](Cursors& c, std::ostream& o) {
         c.a.setOrder("NO");
         o << told(c.a.goTop());
         for (int i = 0; i < 30; ++i) o << told(c.a.skip(1)).substr(0, 1);
         o << seen(c.a) << c.a.keyPosition() << c.a.rowBytes();
         for (int i = 0; i < 20; ++i) o << told(c.a.skip(-1)).substr(0, 1);
         o << seen(c.a);
         XB_EXPECT_OK(c.a.lock());
         XB_EXPECT_OK(c.a.setInt("FARE", 777));
         o << told(c.a.commit()) << told(c.a.unlock()) << seen(c.a) << walked(c.a, 1);
       }},
      {"another cursor's commit reaches a long walk",
       [](Cursors& c, std::ostream& o) {
         c.a.setOrder("NO");
         o << told(c.a.goTop());
         for (int i = 0; i < 40; ++i) o << told(c.a.skip(1)).substr(0, 1);
         o << told(c.b.goTo(60)) << told(c.b.lock()) << told(c.b.setInt("FARE", 6060));
         o << told(c.b.commit()) << told(c.b.unlock());
         std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a pause in the walk
         for (int i = 0; i < 25 && c.a.recNo() != 60; ++i) o << told(c.a.skip(1)).substr(0, 1);
         o << seen(c.a);
       }},
      {"filters, one refused",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.setFilter("FARE > 5000 .AND. DRV = 'D3'")) << walked(c.a, 1);
         o << told(c.a.setFilter("FARE +")) << c.a.filter() << walked(c.a, -1);
         o << told(c.a.setFilter("FARE")) << c.a.filter();
         o << c.a.keyCount() << told(c.a.goBottom()) << c.a.keyPosition();
         o << told(c.a.setFilter("")) << "[" << c.a.filter() << "]" << c.a.keyCount();
       }},
      {"scope and row set",
       [](Cursors& c, std::ostream& o) {
         c.a.setOrder("DRV");
         c.a.setScope("D2", "D3");
         o << walked(c.a, 1) << c.a.keyCount();
         std::vector<uint32_t> rows;
         o << told(c.a.scopeRows(&rows)) << rows.size() << "/" << (rows.empty() ? 0 : rows.front());
         c.a.setRowSet({3, 5, 9, 10, 16, 44});
         o << c.a.hasRowSet() << walked(c.a, 1);
         c.a.clearScope();
         o << walked(c.a, -1);
         c.a.clearRowSet();
         o << c.a.hasRowSet() << c.a.keyCount();
       }},
      {"counting and deleting by condition",
       [](Cursors& c, std::ostream& o) {
         uint32_t n = 0, gone = 0;
         o << told(c.a.countWhere("DRV = 'D5'", &n)) << n;
         o << told(c.a.countWhere("NOPE = 1", &n)) << n;
         o << told(c.a.deleteWhere("FARE = 12000", &gone)) << gone << seen(c.a);
         o << told(c.b.countWhere("FARE = 12000", &n)) << n;
       }},
      {"append, set, commit and discard",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.setString("DRV", "X")) << told(c.a.appendBlank()) << seen(c.a);
         o << told(c.a.setString("NO", tripNumber(500))) << told(c.a.setString("DRV", "김기사가 아주 긴 이름"));
         o << told(c.a.setInt("FARE", 12345678)) << told(c.a.setDouble("FARE", 3500.4));
         o << told(c.a.setBool("DRV", true)) << told(c.a.setString("NOPE", "1"));
         o << told(c.a.setMemo("NOTE", "새 메모")) << seen(c.a) << told(c.a.commit());
         o << told(c.a.unlock()) << seen(c.a) << c.b.recCount() << told(c.b.goBottom()) << seen(c.b);
         XB_EXPECT_OK(c.a.goTo(2));
         XB_EXPECT_OK(c.a.lock());
         XB_EXPECT_OK(c.a.setString("DRV", "BEFORE"));
         o << seen(c.a);
         c.a.discard();
         o << seen(c.a) << told(c.a.unlock());
         {
           xb::RowEdit edit(c.a);
           o << told(edit.status()) << told(c.a.setString("DRV", "GUARDED"));
         }
         o << seen(c.a);
         {
           xb::RowEdit edit(c.a);
           XB_EXPECT_OK(c.a.setString("DRV", "KEPT"));
           o << told(edit.commit());
         }
         o << told(c.b.goTo(2)) << seen(c.b) << told(c.b.lock()) << told(c.b.unlock());
       }},
      {"lock conflicts between two cursors",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.goTo(7)) << told(c.a.lock()) << told(c.b.goTo(7)) << told(c.b.lock());
         o << told(c.b.setString("DRV", "NO")) << told(c.b.lockTable()) << told(c.b.appendBlank());
         o << told(c.a.unlock()) << told(c.b.lock()) << told(c.a.lockTable()) << told(c.b.unlock());
         o << told(c.a.lockTable()) << told(c.b.goTo(8)) << told(c.b.lock()) << told(c.a.unlock());
         o << told(c.a.deleteRecord()) << told(c.a.recall());
       }},
      {"memo read and write",
       [](Cursors& c, std::ostream& o) {
         std::string text;
         o << told(c.a.goTo(20)) << told(c.a.readMemo("NOTE", &text)) << text;
         XB_EXPECT_OK(c.a.lock());
         o << told(c.a.setMemo("NOTE", std::string(3000, 'x') + "끝")) << told(c.a.commit());
         o << told(c.a.unlock()) << told(c.b.goTo(20)) << c.b.getMemo("NOTE").size();
         o << told(c.b.readMemo("DRV", &text)) << "[" << text << "]";
       }},
      {"raw rows for the unit of work",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.goTo(12)) << c.a.rowBytes();
         const std::string before = c.a.rowBytes();
         o << told(c.a.restoreRow(before)) << told(c.a.lock()) << told(c.a.restoreRow("short"));
         XB_EXPECT_OK(c.a.setString("DRV", "CHANGED"));
         o << c.a.rowBytes() << told(c.a.commit()) << c.a.rowBytes();
         o << told(c.a.restoreRow(before)) << told(c.a.unlock()) << seen(c.a);
         o << told(c.a.setIntEach("FARE", {{12, 5}, {13, 6}}));
         o << told(c.a.lockTable()) << told(c.a.setIntEach("FARE", {{12, 5}, {13, 6}}));
         o << told(c.a.setIntEach("FARE", {{12, 123456789}})) << told(c.a.setIntEach("DRV", {{12, 1}}));
         o << told(c.a.appendBlank()) << told(c.a.commit()) << seen(c.a);
         const uint32_t last = c.a.recNo();
         o << told(c.a.dropLastRow(last - 1)) << told(c.a.dropLastRow(last));
         o << seen(c.a) << told(c.a.unlock()) << told(c.b.goTo(13)) << seen(c.b);
         o << told(c.b.dropLastRow(3));
       }},
      {"whole-table work needs exclusive use",
       [](Cursors& c, std::ostream& o) {
         o << told(c.a.pack()) << told(c.a.zap()) << told(c.a.indexTag({"X", "NO", "", false, false}));
         c.b.close();
         o << c.b.isOpen() << told(c.b.goTop());
         o << told(c.open(c.b, xb::OpenMode::Exclusive));
         c.a.close();
         o << told(c.open(c.b, xb::OpenMode::Exclusive)) << int(c.b.mode());
         o << told(c.open(c.a, xb::OpenMode::Shared));
         o << told(c.b.pack()) << seen(c.b) << walked(c.b, 1);
         o << told(c.b.indexTag({"DAY", "DAY+TM", "", false, false})) << c.b.tagCount();
         o << c.b.setOrder(std::string_view("DAY")) << walked(c.b, 1, 5);
         o << told(c.b.indexTag({"BAD", "NOPE+1", "", false, false})) << c.b.tagCount();
         o << told(c.b.zap()) << seen(c.b) << walked(c.b, 1) << c.b.hasIndexFile();
       }},
  };
  return steps;
}

std::vector<std::string> runScript(Cursors& cursors) {
  std::vector<std::string> out;
  for (const Step& step : script()) {
    std::ostringstream o;
    step.run(cursors, o);
    out.push_back(o.str());
  }
  return out;
}

class ServedTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTimeout_ = xb::lockTimeout();
    xb::setLockTimeout(std::chrono::milliseconds(150));
  }
  void TearDown() override { xb::setLockTimeout(oldTimeout_); }

  std::chrono::milliseconds oldTimeout_{};
};

TEST_F(ServedTableTest, ServedTableAnswersAsTheLocalOne) {
  TempDir local;
  ServedFolder served;
  makeFixture(local / kTrips);
  makeFixture(served / kTrips);

  Cursors onFolder;
  onFolder.open = [&](xb::Table& t, xb::OpenMode mode) { return t.open(local / kTrips, mode); };
  const std::vector<std::string> expected = runScript(onFolder);

  auto link = served.link();
  ASSERT_TRUE(link);
  Cursors throughServer;
  throughServer.open = [&](xb::Table& t, xb::OpenMode mode) {
    return t.openServed(link, std::filesystem::path("C:/anywhere") / kTrips, mode);
  };
  const std::vector<std::string> got = runScript(throughServer);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << script()[i].name;
  EXPECT_TRUE(throughServer.b.isServed());
  EXPECT_FALSE(onFolder.a.isServed());
}

TEST_F(ServedTableTest, TheServerOpensThroughTheFoldersOpenProcedure) {
  std::vector<std::string> opened;
  ServedFolder served([&](xb::Table& t, const std::filesystem::path& dbf, xb::OpenMode mode) {
    opened.push_back(dbf.filename().string() + (mode == xb::OpenMode::Exclusive ? " X" : " S"));
    xb::Status s = t.open(dbf, mode);
    if (s) t.setOrder("DRV");
    return s;
  });
  makeFixture(served / kTrips);
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), std::filesystem::path("/elsewhere") / kTrips));
  EXPECT_EQ(t.orderName(), "DRV");
  EXPECT_EQ(t.path(), std::filesystem::path("/elsewhere") / kTrips);
  EXPECT_EQ(t.recNo(), 1u);  // setOrder() keeps the row the open stood on
  XB_EXPECT_OK(t.goTop());
  EXPECT_EQ(t.recNo(), 7u);  // D0 comes first in the procedure's order
  EXPECT_EQ(opened, std::vector<std::string>{"TRIPS.DBF S"});
}

TEST_F(ServedTableTest, ALockTheServerWaitsForIsToldToTheThreadsWatcher) {
  struct Counting : xb::LockWaitWatcher {
    int still = 0, ended = 0;
    void stillWaiting(std::chrono::milliseconds) override { ++still; }
    void waitEnded() override { ++ended; }
  } watcher;
  ServedFolder served;
  makeFixture(served / kTrips);
  xb::setLockTimeout(std::chrono::milliseconds(450));
  xb::Table onFolder, throughServer;
  XB_ASSERT_OK(onFolder.open(served / kTrips));
  XB_ASSERT_OK(throughServer.openServed(served.link(), served / kTrips));
  XB_ASSERT_OK(onFolder.goTo(3));
  XB_ASSERT_OK(onFolder.lock());
  XB_ASSERT_OK(throughServer.goTo(3));
  xb::LockWaitWatcher* old = xb::watchLockWaits(&watcher);
  EXPECT_EQ(throughServer.lock().code(), xb::StatusCode::LockBusy);
  xb::watchLockWaits(old);
  EXPECT_GE(watcher.still, 2);
  EXPECT_EQ(watcher.ended, 1);
  // The folder's cursor and the server's exclude each other both ways.
  XB_ASSERT_OK(onFolder.unlock());
  XB_ASSERT_OK(throughServer.lock());
  EXPECT_EQ(onFolder.lock().code(), xb::StatusCode::LockBusy);
}

TEST_F(ServedTableTest, CopyingAServedTableIsRefusedInKorean) {
  ServedFolder served;
  makeFixture(served / kTrips);
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), served / kTrips));
  xb::Status s = t.copyFile(served / "COPY.DBF");
  EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
  EXPECT_EQ(s.message().toStdString(), "서버를 통해 연 테이블은 복사할 수 없습니다. (TRIPS.DBF)");
  EXPECT_FALSE(std::filesystem::exists(served / "COPY.DBF"));
}

}  // namespace servedtabletest
