// Field reading and writing, the lock idiom, and sharing between cursors
// and processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <memory>

#include "ServedFolder.h"
#include "TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

using namespace tabletest;
using xb::OpenMode;
using xb::StatusCode;
using xb::Table;

namespace {

// Checks field access, locking, abandoned edits and sharing of a table between cursors and
// processes. Each test starts with a new TRIP.DBF holding one row (driver KIM, fare 10) and one
// tag on NO, already open in t. An edit goes through goTo(), lock(), setters and unlock(), which
// also writes what is pending; appendBlank() leaves its new row ready for setters without a lock()
// call. The later tests fork, run once for each route to the table, and have the child report
// through its exit code. Tests that shorten the lock timeout set it back to 60 seconds at their
// end.
class TableWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    makeTrips(path, {{"NO", "NO", "", false, false}},
              {{"         1", "2024.03.01", "09:00", "KIM", 10, ""}});
    XB_ASSERT_OK(t.open(path));
  }
  TempDir dir;
  std::filesystem::path path;
  Table t;
};

// Names are found in any case, read after read, and a cursor opened again
// on another table finds that table's fields, not the last one's.
TEST_F(TableWrites, FieldNamesFollowTheTableOpen) {
  XB_ASSERT_OK(t.goTo(1));
  for (const char* name : {"FARE", "fare", "Fare", "FARE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(t.getInt(name), 10);
    EXPECT_EQ(t.fieldIndex(name), 4);
  }
  EXPECT_EQ(t.fieldIndex("NOPE"), -1);
  auto other = dir.path() / "OTHER.DBF";
  // FARE is field 4 in the trips table and field 0 here, so an index remembered from the first
  // table would read the wrong bytes.
  XB_ASSERT_OK(xb::createTable(other, {{"FARE", 'N', 5, 0}, {"DRV", 'C', 3, 0}}, 2));
  XB_ASSERT_OK(t.open(other));
  addRow(t, {{"FARE", 42}});
  XB_ASSERT_OK(t.goTop());
  EXPECT_EQ(t.fieldIndex("fare"), 0);
  EXPECT_EQ(t.getInt("FARE"), 42);
  EXPECT_EQ(t.getTrimmed("DRV"), "");
  EXPECT_EQ(t.fieldIndex("NOPE"), -1);
}

TEST_F(TableWrites, TextIsCutOnACharacterBoundary) {
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  // Width 10: five Hangul syllables fit, the sixth would split.
  std::string name = cp949::fromUtf8Lossy("가나다라마바");
  XB_ASSERT_OK(t.setString("DRV", name));
  // "AB가나" takes 2 + 4 = 6 bytes in CP949. Cutting at byte 5 would leave half of the last
  // syllable, so 4 bytes are kept and one space fills the field.
  XB_ASSERT_OK(t.setString("TM", cp949::fromUtf8Lossy("AB가나")));  // width 5
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(t.getString("DRV"), cp949::fromUtf8Lossy("가나다라마"));
  EXPECT_EQ(t.getString("TM"), cp949::fromUtf8Lossy("AB가") + " ");
}

// FARE is 7 wide with no decimals, and the minus sign takes up a place: -999999 fits, -1000000
// needs 8. 12.6 is rounded to 13, not refused.
TEST_F(TableWrites, NumbersThatDoNotFitAreRefused) {
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  struct Case {
    double value;
    bool fits;
    const char* stored;
  } cases[] = {
      {9999999, true, "9999999"}, {-999999, true, "-999999"}, {10000000, false, ""},
      {-1000000, false, ""},      {12.6, true, "     13"},    {0, true, "      0"},
  };
  for (const auto& c : cases) {
    xb::Status s = t.setDouble("FARE", c.value);
    EXPECT_EQ(s.isOk(), c.fits) << c.value;
    if (!c.fits) {
      EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
      EXPECT_FALSE(s.message().isEmpty());
    } else {
      std::string want = c.stored;
      // Numbers are stored right-aligned. A stored text in the table above must not be longer than
      // 7, or this unsigned subtraction wraps around.
      want.insert(0, 7 - want.size(), ' ');
      EXPECT_EQ(t.getString("FARE"), want) << c.value;
    }
  }
  // A value that is no number is told as what it is.
  const std::pair<double, const char*> notNumbers[] = {
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& [value, told] : notNumbers) {
    xb::Status s = t.setDouble("FARE", value);
    EXPECT_EQ(s.code(), StatusCode::InvalidArgument) << told;
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("값 %1 은(는)").arg(QLatin1String(told))))
        << s.message().toStdString();
  }
  // A number far too large is told so, not spelt digit by digit.
  for (double huge : {1e300, -1e300, 1e25}) {
    xb::Status s = t.setDouble("FARE", huge);
    EXPECT_EQ(s.code(), StatusCode::InvalidArgument) << huge;
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("너무 큰 값은 필드 FARE (길이 7)")))
        << s.message().toStdString();
  }
  EXPECT_FALSE(t.setInt("FARE", 123456789).isOk());
  // A refused value leaves the field as it was. The last case that fitted was 0, so moving another
  // case to the end of the list changes this number.
  EXPECT_EQ(t.getInt("FARE"), 0);  // the last value that fitted
  XB_ASSERT_OK(t.unlock());
}

TEST_F(TableWrites, SettersNeedTheLock) {
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_FALSE(t.setString("DRV", "PARK").isOk());
  EXPECT_FALSE(t.deleteRecord().isOk());
  XB_ASSERT_OK(t.lock());
  // The lock is held from here on, so these two refusals come from the unknown name and from the
  // field's type, not from a missing lock.
  EXPECT_EQ(t.setString("NOSUCH", "x").code(), StatusCode::NotFound);
  EXPECT_EQ(t.setBool("DRV", true).code(), StatusCode::InvalidArgument);
  XB_ASSERT_OK(t.setString("DRV", "PARK"));
  XB_ASSERT_OK(t.commit());
  XB_ASSERT_OK(t.unlock());
  // A second cursor reads the row from the table, so this shows what was written and not just what
  // t has in memory.
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(other.goTo(1));
  EXPECT_EQ(other.getTrimmed("DRV"), "PARK");
}

TEST_F(TableWrites, MemosAndLayoutLookUps) {
  // The new row can be written at once, with no lock() call. The unlock() below then writes the
  // row and its memo without a separate commit().
  XB_ASSERT_OK(t.appendBlank());
  std::string note = cp949::fromUtf8Lossy("우선배차 ") + std::string(300, 'x');
  XB_ASSERT_OK(t.setMemo("note", note));
  XB_ASSERT_OK(t.unlock());
  uint32_t rec = t.recNo();
  // Leaving the row and coming back makes the checks below read it again after the write.
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(t.goTo(rec));
  EXPECT_EQ(t.getMemo("NOTE"), note);
  EXPECT_EQ(t.getString("NOTE"), note);
  EXPECT_EQ(t.fieldType("fare"), 'N');
  EXPECT_EQ(t.fieldType("NOTE"), 'M');
  EXPECT_EQ(t.fieldType("NOSUCH"), 0);
  EXPECT_EQ(t.fieldIndex("Drv"), 3);
  EXPECT_EQ(t.fieldCount(), 6);
  // The stored bytes as getString() gives them; nothing for a memo or an
  // unknown field.
  for (int field = 0; field < t.fieldCount(); ++field) {
    if (t.layout()[size_t(field)].type == 'M') {
      EXPECT_TRUE(t.fieldBytes(field).empty());
    } else {
      EXPECT_EQ(t.fieldBytes(field), t.getString(field));
    }
  }
  // The six fields have indexes 0 to 5, so 6 is one past the end. An index out of range gives
  // empty bytes, not a failure.
  EXPECT_TRUE(t.fieldBytes(6).empty());
  EXPECT_TRUE(t.fieldBytes(-1).empty());
}

TEST_F(TableWrites, OtherCursorsSeeCommitsAtTheirNextMove) {
  Table reader;
  XB_ASSERT_OK(reader.open(path));
  // Order 1 is the NO tag, the only tag of this table; order 0 is the natural order by record
  // number.
  reader.setOrder(1);
  XB_ASSERT_OK(t.appendBlank());
  // Keys compare as text, so "         0" sorts before row 1's "         1" and row 2 becomes the
  // top. Changing it to "         9" below moves the same row behind row 1 again.
  XB_ASSERT_OK(t.setString("NO", "         0"));
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(reader.goTop());
  EXPECT_EQ(reader.recNo(), 2u);
  EXPECT_EQ(reader.keyCount(), 2u);
  XB_ASSERT_OK(t.goTo(2));
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.setString("NO", "         9"));
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(reader.goTop());
  EXPECT_EQ(reader.recNo(), 1u);
}

TEST_F(TableWrites, LocksExcludeOtherCursorsAndSurviveTheirClosing) {
  // Short, because the calls expected to fail wait this long before they answer LockBusy.
  xb::setLockTimeout(std::chrono::milliseconds(100));
  Table a, b, c;
  XB_ASSERT_OK(a.open(path));
  XB_ASSERT_OK(b.open(path));
  XB_ASSERT_OK(c.open(path));
  XB_ASSERT_OK(a.goTo(1));
  XB_ASSERT_OK(a.lock());
  c.close();  // another cursor of the same table closing keeps a's lock
  XB_ASSERT_OK(b.goTo(1));
  xb::Status busy = b.lock();
  EXPECT_EQ(busy.code(), StatusCode::LockBusy);
  EXPECT_FALSE(busy.message().isEmpty());
  // A lock on a single row is enough to keep another cursor from locking the whole table.
  EXPECT_EQ(b.lockTable().code(), StatusCode::LockBusy);
  XB_ASSERT_OK(a.unlock());
  // The same call that failed above now succeeds, so it was a's lock that stood in the way and not
  // the open cursors.
  XB_ASSERT_OK(b.lock());
  XB_ASSERT_OK(b.unlock());
  xb::setLockTimeout(std::chrono::seconds(60));
}

TEST_F(TableWrites, ExclusiveOpenRefusedWhileInUse) {
  Table ex;
  // The fixture's t has the table open in shared mode, and that alone refuses an exclusive open,
  // with no lock held.
  EXPECT_EQ(ex.open(path, OpenMode::Exclusive).code(), StatusCode::NotExclusive);
  t.close();
  XB_ASSERT_OK(ex.open(path, OpenMode::Exclusive));
  // The refusal works both ways: a shared open gets the same code while ex has the table.
  EXPECT_EQ(t.open(path).code(), StatusCode::NotExclusive);
  EXPECT_EQ(t.open(dir.path() / "NONE.DBF").code(), StatusCode::NotFound);
}

// --- Abandoned edits -------------------------------------------------------------

TEST_F(TableWrites, DiscardDropsTheEditButKeepsTheLock) {
  xb::setLockTimeout(std::chrono::milliseconds(100));
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.setString("DRV", "PARK"));
  XB_ASSERT_OK(t.setInt("FARE", 99));
  XB_ASSERT_OK(t.setMemo("NOTE", "late"));
  // Drops the changed fields and the new memo text together. The values read next are the ones
  // from before the edit.
  t.discard();
  EXPECT_EQ(t.getTrimmed("DRV"), "KIM");
  EXPECT_EQ(t.getInt("FARE"), 10);
  EXPECT_EQ(t.getMemo("NOTE"), "");
  XB_ASSERT_OK(t.commit());  // nothing left to write
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(other.goTo(1));
  EXPECT_EQ(other.getTrimmed("DRV"), "KIM");
  // The lock outlives discard(). It is t.unlock() that ends it, so a caller that discards an edit
  // must still unlock.
  EXPECT_EQ(other.lock().code(), StatusCode::LockBusy);
  XB_ASSERT_OK(t.unlock());
  other.setOrder(1);
  XB_ASSERT_OK(other.seek("         1", false));
  EXPECT_TRUE(other.found());
  xb::setLockTimeout(std::chrono::seconds(60));
}

TEST_F(TableWrites, ClosingWithAPendingEditWritesNothing) {
  // Whole files are compared, so even a memo block written early and left without a row pointing
  // to it would show up.
  std::string dbfBefore = readFile(path);
  std::string memoBefore = readFile(dir.path() / "TRIP.SMT");
  for (bool byDestructor : {false, true}) {
    // Held by pointer so that one pass can end the cursor with close() and the other by running
    // its destructor with the edit still pending.
    auto edited = std::make_unique<Table>();
    XB_ASSERT_OK(edited->open(path));
    XB_ASSERT_OK(edited->goTo(1));
    XB_ASSERT_OK(edited->lock());
    XB_ASSERT_OK(edited->setString("DRV", "PARK"));
    XB_ASSERT_OK(edited->setMemo("NOTE", "late"));
    if (byDestructor)
      edited.reset();
    else
      edited->close();
    EXPECT_EQ(readFile(path), dbfBefore) << byDestructor;
    EXPECT_EQ(readFile(dir.path() / "TRIP.SMT"), memoBefore) << byDestructor;
    XB_ASSERT_OK(t.goTo(1));
    XB_ASSERT_OK(t.lock());  // the closed cursor's lock went with it
    XB_ASSERT_OK(t.unlock());
  }
}

TEST_F(TableWrites, CallsOnAClosedTableAnswerNotOpen) {
  // The two ways to be closed: never opened, and opened once and then closed.
  Table never;
  t.close();
  for (Table* closed : {&never, &t}) {
    // The calls run first and their answers are checked in one loop, so a new Table method that
    // needs an open table takes one more line here.
    std::vector<std::pair<const char*, xb::Status>> calls;
    calls.emplace_back("goTop", closed->goTop());
    calls.emplace_back("goBottom", closed->goBottom());
    calls.emplace_back("skip", closed->skip(1));
    calls.emplace_back("goTo", closed->goTo(1));
    calls.emplace_back("seek", closed->seek("1"));
    calls.emplace_back("setFilter", closed->setFilter("FARE > 0"));
    uint32_t n = 0;
    calls.emplace_back("countWhere", closed->countWhere("FARE > 0", &n));
    calls.emplace_back("deleteWhere", closed->deleteWhere("FARE > 0", &n));
    calls.emplace_back("appendBlank", closed->appendBlank());
    calls.emplace_back("lock", closed->lock());
    calls.emplace_back("lockTable", closed->lockTable());
    calls.emplace_back("unlock", closed->unlock());
    calls.emplace_back("commit", closed->commit());
    calls.emplace_back("setString", closed->setString("DRV", "PARK"));
    calls.emplace_back("setInt", closed->setInt("FARE", 1));
    calls.emplace_back("setDouble", closed->setDouble("FARE", 1));
    calls.emplace_back("setBool", closed->setBool("DRV", true));
    calls.emplace_back("setMemo", closed->setMemo("NOTE", "x"));
    calls.emplace_back("deleteRecord", closed->deleteRecord());
    calls.emplace_back("recall", closed->recall());
    calls.emplace_back("indexTag", closed->indexTag({"DRV", "DRV", "", false, false}));
    calls.emplace_back("zap", closed->zap());
    calls.emplace_back("pack", closed->pack());
    calls.emplace_back("copyFile", closed->copyFile(dir.path() / "COPY.DBF"));
    for (const auto& [name, s] : calls) {
      EXPECT_EQ(s.code(), StatusCode::NotOpen) << name;
      EXPECT_TRUE(s.message().startsWith(QStringLiteral("테이블이 열려 있지 않습니다"))) << name;
    }
    closed->discard();  // nothing to drop, nothing to fail
  }
  // After close() the cursor still knows the name of its last table and puts it in the message.
  EXPECT_TRUE(t.goTop().message().endsWith(QStringLiteral("TRIP.DBF")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "COPY.DBF"));
}

TEST_F(TableWrites, AnAbandonedAppendLeavesNothingAndFreesTheNumber) {
  xb::setLockTimeout(std::chrono::milliseconds(100));
  // The appended row and its memo must stay out of both files until a commit, so their bytes are
  // kept for comparison.
  std::string dbfBefore = readFile(path);
  std::string memoBefore = readFile(dir.path() / "TRIP.SMT");
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(t.appendBlank());
  EXPECT_EQ(t.recNo(), 2u);
  XB_ASSERT_OK(t.setString("NO", "         2"));
  XB_ASSERT_OK(t.setMemo("NOTE", "never"));
  // Nobody sees the row before its commit, and other appenders wait.
  EXPECT_EQ(other.recCount(), 1u);
  EXPECT_EQ(other.keyCount(), 1u);
  EXPECT_EQ(other.appendBlank().code(), StatusCode::LockBusy);
  // Unlike the discard of an edit to an existing row, this also lets go of the append:
  // other.appendBlank() succeeds below although t never calls unlock().
  t.discard();
  // The row t stood on no longer exists, so the cursor is left at the end of the file.
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(readFile(path), dbfBefore);
  EXPECT_EQ(readFile(dir.path() / "TRIP.SMT"), memoBefore);
  XB_ASSERT_OK(other.appendBlank());
  // The abandoned number 2 is given out again, which leaves no gap in the record numbers.
  EXPECT_EQ(other.recNo(), 2u);
  XB_ASSERT_OK(other.commit());
  XB_ASSERT_OK(other.unlock());
  XB_ASSERT_OK(t.goBottom());
  EXPECT_EQ(t.recNo(), 2u);
  // The row now numbered 2 is the blank one from other. The "         2" that t had set must not
  // turn up in it.
  EXPECT_EQ(t.getTrimmed("NO"), "");
  EXPECT_EQ(t.recCount(), 2u);
  xb::setLockTimeout(std::chrono::seconds(60));
}

TEST_F(TableWrites, EveryMessageNamesTheTableFile) {
  xb::setLockTimeout(std::chrono::milliseconds(50));
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(other.goTo(1));
  // The cases below depend on who holds what when they run: each status is taken as its case is
  // added, so their order matters. This lock makes the first one fail.
  XB_ASSERT_OK(other.lock());
  Table none;
  struct Case {
    const char* what;
    xb::Status status;
    const char* begins;  // the message as it began before it named the file
  };
  XB_ASSERT_OK(t.goTo(1));
  std::vector<Case> cases;
  cases.push_back(
      {"lock busy", t.lock(), "다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오."});
  cases.push_back(
      {"not locked", t.setString("DRV", "PARK"), "레코드를 잠근 뒤에 수정할 수 있습니다."});
  // t holds no lock here, yet the message is about the field: the name is checked before the lock.
  cases.push_back({"unknown field", t.setString("NOSUCH", "x"), "필드가 없습니다: NOSUCH"});
  cases.push_back({"bad filter", t.setFilter("FARE +"), "식이 올바르지 않습니다"});
  cases.push_back({"filter not logical", t.setFilter("FARE"), "필터는 조건식이어야 합니다"});
  uint32_t n = 0;
  cases.push_back({"bad condition", t.countWhere("NOSUCH > 1", &n), "식이 올바르지 않습니다"});
  cases.push_back({"needs exclusive", t.pack(), "이 작업은 테이블을 단독으로"});
  cases.push_back({"bad tag", t.indexTag({"X", "NOSUCH", "", false, false}), "이 작업은"});
  cases.push_back({"no file", none.open(dir.path() / "TRIP2.DBF"), "파일이 없습니다"});
  // seek() needs a tag, and natural order has none.
  t.setOrder(0);
  cases.push_back({"no tag", t.seek("1"), "인덱스 순서가 선택되지 않았습니다."});
  // Going past the end of this one-row table succeeds and leaves the cursor without a current row,
  // which the next lock() then reports.
  XB_ASSERT_OK(t.goTo(99));
  cases.push_back({"no row", t.lock(), "현재 레코드가 없습니다."});
  cases.push_back({"not last", other.dropLastRow(1), ""});
  XB_ASSERT_OK(other.unlock());
  // With the table lock held, the refusal that follows is about the row number: 7 is not the last
  // row.
  XB_ASSERT_OK(other.lockTable());
  cases.push_back({"no such row", other.dropLastRow(7), "마지막 행이 아닙니다."});
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(other.unlock());
  // The row must be locked by t for the next case, otherwise the setter would complain about the
  // lock before the width. That is why other unlocks first.
  XB_ASSERT_OK(t.lock());
  cases.push_back({"too wide", t.setInt("FARE", 123456789), "값 123456789"});
  XB_ASSERT_OK(t.unlock());
  for (const auto& c : cases) {
    QString m = c.status.message();
    EXPECT_FALSE(c.status.isOk()) << c.what;
    EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.begins))) << c.what << ": " << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("TRIP.DBF")) || m.contains(QStringLiteral("TRIP2.DBF")))
        << c.what << ": " << m.toStdString();
    // A message gives the file's name but not the folder it lies in.
    EXPECT_FALSE(m.contains(QString::fromStdString(dir.path().string()))) << c.what;
  }
  xb::setLockTimeout(std::chrono::seconds(60));
}

// --- Between processes ---------------------------------------------------------

// The same table shared by processes on each route: on the folder, through
// the table server, or mixed.
class TableWritesBetweenProcesses : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    makeTrips(path, {{"NO", "NO", "", false, false}},
              {{"         1", "2024.03.01", "09:00", "KIM", 10, ""}});
    // The server's own lock waits, short: a waiter through it gives up
    // after 2 s whatever its process set.
    xb::setLockTimeout(std::chrono::seconds(2));
    // Built while the short timeout is in force. The line after it gives this process its long
    // timeout back.
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    xb::setLockTimeout(std::chrono::seconds(60));
    ASSERT_TRUE(routes->ready());
    XB_ASSERT_OK(open(t));
  }
  // Opens the table on this process's route.
  xb::Status open(Table& table) { return routes->open(table, path); }

  TempDir dir;
  std::filesystem::path path;
  // Members are destroyed in reverse order: t closes first, then the routes end, and the folder
  // goes last. Keep t below routes and routes below dir.
  std::unique_ptr<TableRoutes> routes;
  Table t;
};

INSTANTIATE_TEST_SUITE_P(Routes, TableWritesBetweenProcesses, ::testing::ValuesIn(kAllRoutes),
                         routeName);

TEST_P(TableWritesBetweenProcesses, AnotherProcessTimesOutOnAHeldLock) {
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  // Exit codes tell the failures apart: 1 means the child could not open the table or reach the
  // row, 2 that lock() gave another answer than LockBusy.
  int code = inChild([&] {
    xb::setLockTimeout(std::chrono::milliseconds(200));
    Table other;
    if (!open(other) || !other.goTo(1)) return 1;
    xb::Status s = other.lock();
    return s.code() == StatusCode::LockBusy ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  XB_ASSERT_OK(t.unlock());
}

// Starts body(ready) in a child process and returns its id once the child
// called ready(), just before it blocks; exitCode() waits for it.
template <typename F>
pid_t startChild(F body) {
  // The pipe carries a single byte from child to parent, sent when the body calls ready().
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    // _exit() ends the child without running the exit handlers and static destructors it copied
    // from the test program.
    _exit(body([&] { return write(ready[1], "w", 1) == 1; }));
  }
  // The parent must close its copy of the write end. Otherwise read() would block forever if the
  // child ended without calling ready(); now it sees end of file and returns.
  close(ready[1]);
  char c = 0;
  if (read(ready[0], &c, 1) != 1) c = 0;
  close(ready[0]);
  return pid;
}

int exitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // 100 stands for a child that did not exit by itself, such as one ended by a signal. The bodies
  // here return 0 to 3, so it cannot be mistaken for their codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_P(TableWritesBetweenProcesses, AWaiterGetsTheLockOnceTheHolderLetsGo) {
  XB_ASSERT_OK(t.goTo(1));
  XB_ASSERT_OK(t.lock());
  pid_t pid = startChild([&](auto ready) {
    xb::setLockTimeout(std::chrono::seconds(30));
    Table other;
    // ready() has to come before lock(). The parent holds the row until it has read the byte, so
    // calling it afterwards would leave each process waiting for the other.
    if (!open(other) || !other.goTo(1) || !ready()) return 1;
    return other.lock().isOk() && other.setInt("FARE", 11) && other.unlock() ? 0 : 2;
  });
  // Well under the 2 seconds after which a waiter through the server gives up.
  usleep(300 * 1000);  // the other process is now waiting on the row
  XB_ASSERT_OK(t.unlock());
  EXPECT_EQ(exitCode(pid), 0);
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(t.getInt("FARE"), 11);
}

TEST_P(TableWritesBetweenProcesses, AnAppenderWaitsOutATableLockWithoutHoldingUpItsHolder) {
  XB_ASSERT_OK(t.lockTable());
  pid_t pid = startChild([&](auto ready) {
    xb::setLockTimeout(std::chrono::seconds(20));
    Table other;
    if (!open(other) || !ready()) return 1;
    if (!other.appendBlank() || !other.setString("NO", "        99") || !other.commit()) return 2;
    // Row 1 exists and the holder appends 2, 3 and 4 under its table lock, so the waiting append
    // must come out as 5.
    return other.recNo() == 5 ? 0 : 3;
  });
  usleep(100 * 1000);  // the other process now retries its append
  // If the waiting process held up the lock's owner, the appends below would fail within 5 seconds
  // instead of passing late.
  xb::setLockTimeout(std::chrono::seconds(5));
  for (int i = 2; i <= 4; ++i) {
    // These checks do not stop the test on failure, so the unlock and the wait for the child below
    // are still reached.
    XB_EXPECT_OK(t.appendBlank());
    XB_EXPECT_OK(t.setInt("FARE", i));
    XB_EXPECT_OK(t.commit());
    EXPECT_EQ(t.recNo(), uint32_t(i));
  }
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_EXPECT_OK(t.unlock());
  EXPECT_EQ(exitCode(pid), 0);
  t.setOrder(1);
  XB_ASSERT_OK(t.seek("        99", false));
  EXPECT_EQ(t.recNo(), 5u);
}

TEST_P(TableWritesBetweenProcesses, IncrementsFromTwoProcessesLoseNothing) {
  // Closed before fork(), so that the child does not inherit an open cursor. Each process opens
  // its own inside the lambda.
  t.close();
  constexpr int kEach = 200;
  auto increment = [&] {
    Table w;
    if (!open(w)) return 1;
    for (int i = 0; i < kEach; ++i) {
      if (!w.goTo(1) || !w.lock()) return 2;
      // The fare is read after lock(), not after goTo(). The other process may have raised it in
      // between, and adding to the older value would lose that step.
      if (!w.setInt("FARE", w.getInt("FARE") + 1)) return 3;
      if (!w.unlock() || !w.commit()) return 4;
    }
    return 0;
  };
  pid_t pid = fork();
  if (pid == 0) _exit(increment());
  int mine = increment();
  // The child is waited for before the first assertion, so a failure in this process does not
  // leave it running.
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(mine, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Opened directly and not through the route, so the result is read from the folder itself.
  XB_ASSERT_OK(t.open(path));
  XB_ASSERT_OK(t.goTo(1));
  // 10 to start with plus 200 from each process makes 410; a single lost update would show as a
  // smaller number.
  EXPECT_EQ(t.getInt("FARE"), 10 + 2 * kEach);
}

TEST_P(TableWritesBetweenProcesses, AppendsFromTwoProcessesKeepEveryRowAndTag) {
  t.close();
  constexpr int kEach = 150;
  auto appender = [&](char who) {
    Table w;
    if (!open(w)) return 1;
    for (int i = 0; i < kEach; ++i) {
      if (!w.appendBlank()) return 2;
      // Keys run from A0 to A149 and from B0 to B149, so the two processes never write the same
      // one.
      std::string no = std::string(1, who) + std::to_string(i);
      if (!w.setString("NO", no) || !w.unlock()) return 3;
    }
    return 0;
  };
  pid_t pid = fork();
  if (pid == 0) _exit(appender('B'));
  int mine = appender('A');
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(mine, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  XB_ASSERT_OK(t.open(path));
  EXPECT_EQ(t.recCount(), 1u + 2 * kEach);
  t.setOrder(1);
  // With the tag selected, keyCount() counts its entries: 301, the same as the rows, so no key was
  // lost or entered twice.
  EXPECT_EQ(t.keyCount(), 1u + 2 * kEach);
  for (char who : {'A', 'B'}) {
    // Samples 0, 37, 74, 111 and 148 of each process.
    for (int i = 0; i < kEach; i += 37) {
      std::string no = std::string(1, who) + std::to_string(i);
      XB_ASSERT_OK(t.seek(no, false));
      EXPECT_TRUE(t.found()) << no;
    }
  }
}

}  // namespace
