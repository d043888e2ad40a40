// The change log: its rows as the writers append them, and the viewer.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/units/ChangeLog.h"
#include "data/maintenance/xSLEvent.h"
#include "platform/table/Table.h"

using fixture::cp;

namespace {

// Appends rows to a fresh change log and reads them back, first with texts that fit their fields,
// then with texts that are too long. The later tests open the viewer form on a filled log and on a
// folder without one, and look at its grid. Job texts are UTF-8 in the source and go through cp()
// before they are written or compared with the table, while the grid hands them back as Unicode.
struct LogRow {
  const char* table;
  const char* job;  // UTF-8
  const char* before;
  const char* after;
};

// Reads the current record, so the caller positions the table first. Leading blanks survive the
// trimming, which lets right-aligned numbers compare unchanged.
std::vector<std::string> readRow(xb::Table& log) {
  std::vector<std::string> row;
  for (const char* f : {"SLEVENT01", "SLEVENT02", "SLEVENT03", "SLEVENT04", "SLEVENT05",
                        "SLEVENT06"})
    row.push_back(log.getTrimmed(f));
  return row;
}

TEST(ChangeLog, AppendsOneRowPerChangeInTheOrderWritten) {
  TempDir dir;
  ASSERT_TRUE(SLEVENTTableCreate(dir / "SLEVENT.DBF").isOk());
  xb::Table log;
  ASSERT_TRUE(SLEVENTTableOpen(log, dir.path()).isOk());
  // Without tags there is no key order, so walking from the top gives the rows as appended.
  EXPECT_EQ(log.tagCount(), 0);

  const LogRow rows[] = {
      {"DRM", "입력", "        12", ""},          // new customer card
      {"DRM", "변경", "        12", "        40"},  // renumbering
      {"SLC", "삭제", "         3", ""},          // shop deleted
      {"ALL", "정리", "ALLCLEAR", ""},            // delete-all
  };
  // A fixed time makes the stamp predictable; the 42 seconds check that 09:07:42 is stored as
  // 09:07, cut and not rounded up.
  const QDateTime at(QDate(2024, 5, 15), QTime(9, 7, 42));
  for (const LogRow& r : rows) {
    ASSERT_TRUE(AppendChangeLog(r.table, cp(r.job), r.before, r.after, log, at).isOk());
  }
  ASSERT_EQ(log.recCount(), 4u);
  ASSERT_TRUE(log.goTop().isOk());
  for (const LogRow& r : rows) {
    SCOPED_TRACE(r.job);
    EXPECT_EQ(readRow(log), (std::vector<std::string>{"2024.05.15", "09:07", r.table, cp(r.job),
                                                      r.before, r.after}));
    // After the fourth row this steps past the end, which must still report success.
    ASSERT_TRUE(log.skip(1).isOk());
  }
}

TEST(ChangeLog, TextsLongerThanTheirFieldsAreCutOnACharacterBoundary) {
  TempDir dir;
  ASSERT_TRUE(SLEVENTTableCreate(dir / "SLEVENT.DBF").isOk());
  xb::Table log;
  ASSERT_TRUE(SLEVENTTableOpen(log, dir.path()).isOk());
  // Each text is too long: four letters keep three, four syllables keep two, eleven digits keep
  // ten.
  ASSERT_TRUE(AppendChangeLog("DRMX", cp("입력수정"), "12345678901", "", log).isOk());
  ASSERT_TRUE(log.goTop().isOk());
  EXPECT_EQ(log.getTrimmed("SLEVENT03"), "DRM");
  EXPECT_EQ(log.getTrimmed("SLEVENT04"), cp("입력"));
  EXPECT_EQ(log.getTrimmed("SLEVENT05"), "1234567890");
}

TEST(ChangeLog, ViewerShowsEveryRowWithTheNewestCurrentAndClosesTheLog) {
  TempDir dir;
  ASSERT_TRUE(SLEVENTTableCreate(dir / "SLEVENT.DBF").isOk());
  {
    // The inner scope destroys this table before the viewer opens the log.
    xb::Table log;
    ASSERT_TRUE(SLEVENTTableOpen(log, dir.path()).isOk());
    for (const char* n : {"1", "2", "3"})
      ASSERT_TRUE(AppendChangeLog("DRM", cp("삭제"), n, "", log).isOk());
  }
  TFormSLEvent form(dir.path());
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("이벤트관리자"));
  auto* grid = form.findChild<QTableView*>("DBGrid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->columnCount(), 6);
  EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "eAfter");
  // Grid rows count from 0, so the newest of three is row 2.
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(grid->model()->index(2, 4).data().toString(), "3");
  EXPECT_EQ(grid->model()->index(2, 3).data().toString(), QStringLiteral("삭제"));
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  // Closed: the table can be taken exclusively again.
  xb::Table exclusive;
  // The form object still exists here, so closing the window must itself release the table,
  // without waiting for the destructor.
  EXPECT_TRUE(exclusive.open(dir / "SLEVENT.DBF", xb::OpenMode::Exclusive).isOk());
}

TEST(ChangeLog, ViewerReportsAMissingLog) {
  // Set up before the form, so it is in place when the message appears.
  ScriptedMessageBoxes boxes;
  TempDir dir;
  TFormSLEvent form(dir.path());
  form.show();
  EXPECT_EQ(boxes.shown().size(), 1u);
  // The grid needs a model even without a log, as it is used here unchecked.
  EXPECT_EQ(form.findChild<QTableView*>("DBGrid")->model()->rowCount(), 0);
}

}  // namespace
