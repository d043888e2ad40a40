// Delete-all: the approval code gates it, a complete run empties every
// registered table and deletes the dated folder tables, and one table held
// elsewhere leaves everything as it was.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/units/ChangeLog.h"
#include "data/tables/TableRegistry.h"
#include "data/tables/TripTables.h"
#include "data/maintenance/DeleteAllRun.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/xDBClear.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Sample data extended with what a clearing must tell apart: dated tables with their side files, a
// table that has to stay, and a closing record. Each test gets a new folder, because a complete
// run destroys it.
struct ClearOffice {
  TempDir dir;
  AppFolders folders;
  ClearOffice() {
    folders = fixture::officeFolders(dir.path());
    EXPECT_TRUE(fixture::buildSampleDataFolder(folders.data));
    xb::Layout layout = {{"NAME", 'C', 10, 0}};
    // Of these four, DATA/ABC.DBF is the one expected to stay; the other three must be deleted.
    // The Korean name also takes the deletion through a path that is not plain ASCII.
    for (const char* dated :
         {"COIN/DB201001.DBF", "TIME/SL2010.DBF", "DATA/ABC.DBF", "DATA/거래처2010.DBF"})
      EXPECT_TRUE(xb::createTable(folders.data / dated, layout, 5));
    // The side files hold plain text because only their deletion is looked at, not their contents.
    writeFile(folders.data / "COIN/DB201001.SMT", "memo");
    // Index rollback files another engine left beside the dated tables.
    writeFile(folders.data / "COIN/DB201001.NSJ", "rollback");
    writeFile(folders.data / "TIME/SL2010.NSJ", "rollback");
    xb::Table closing;  // a closing record kept beside DRH
    EXPECT_TRUE(CLOSERECTableOpen(closing, folders.data));
    EXPECT_TRUE(closing.appendBlank());
    // With a row in it, CLOSEREC is known to be filled beforehand; without one, the later check
    // for 0 rows would prove nothing.
    EXPECT_TRUE(closing.setString("TRIP", "2024.05.152405150001"));
    EXPECT_TRUE(closing.commit());
  }
  // This counts physical rows, so rows merely marked as deleted still show and can't pass for an
  // emptied table.
  uint32_t rows(const char* table) { return fixture::physicalRows(folders.data / table); }
};

// Builds the whole stop message: fixed text, a rule of 60 dashes, then the names, each entry
// ending in a carriage return. Compare with == when the reason is known in full and with
// startsWith when more text may follow it.
QString problemsText(const QString& names) {
  return QStringLiteral(
             "모든자료삭제를 중지하였습니다.\r\r화일의 삭제중에 문제가 발생하였습니다.\r\r\r\r"
             "다음과 같은 화일들을 찾지못하거나 다른사용자가 사용중입니다.\r") +
         QString(60, '-') + QStringLiteral("\r") + names;
}

}  // namespace

TEST(TFormDBClear, ACompleteRunEmptiesTablesAndDeletesTheDatedFolderTables) {
  ClearOffice office;
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormDBClear window(context);
  window.Tables = data::deleteAllTables();
  // Makes sure there is something to clear, so that 0 rows afterwards is a result of the run.
  ASSERT_GT(office.rows("DRM.DBF"), 0u);

  QTest::keyRelease(&window, Qt::Key_F12);  // no approval code: nothing
  EXPECT_TRUE(boxes.texts().isEmpty());
  // The code is typed key by key into the field, while other tests set it directly with setText.
  QTest::keyClicks(window.EditPassWord, QString::fromLatin1(TFormDBClear::kApprovalCode));
  QTest::keyRelease(&window, Qt::Key_F12);

  EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("모든 자료를 삭제하였습니다.\r\r경우에 따라 "
                                                      "제품정보는 삭제되지 않을수도 있습니다.\r")});
  for (const char* table :
       {"DRM.DBF", "DRS.DBF", "DRH.DBF", "CLOSEREC.DBF", "DRD.DBF", "SLC.DBF", "DRN.DBF"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(office.rows(table), 0u);
  }
  xb::Table log;  // the clearing's own row survives the emptied log
  ASSERT_TRUE(SLEVENTTableOpen(log, office.folders.data));
  // Exactly one row pins the order. Logging before the log table is emptied would leave 0 rows,
  // and an older row left behind would make it more.
  ASSERT_EQ(log.recCount(), 1u);
  ASSERT_TRUE(log.goTop());
  EXPECT_EQ(log.getTrimmed("SLEVENT03"), "ALL");
  // The memo and rollback files must go along with their tables, or they would be left lying
  // without an owner.
  for (const char* gone : {"COIN/DB201001.DBF", "COIN/DB201001.SMT", "COIN/DB201001.NSJ",
                           "TIME/SL2010.DBF", "TIME/SL2010.NSJ", "DATA/거래처2010.DBF"})
    EXPECT_FALSE(fs::exists(office.folders.data / gone)) << gone;
  // SLCOIN and SLTIME sit in the same folders as the dated tables and must survive, so the folders
  // are not simply swept.
  for (const char* kept : {"DATA/ABC.DBF", "COIN/SLCOIN.DBF", "TIME/SLTIME.DBF", "SLWITH.DBF"})
    EXPECT_TRUE(fs::exists(office.folders.data / kept)) << kept;
  EXPECT_TRUE(fs::exists(office.folders.data / "DRM.NSX"));  // tags rebuilt
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// DRM and DRH are free and only DRS is held. Their unchanged row counts, and the dated table still
// on disk, show that one held table stops the whole run and not just its own clearing.
TEST(TFormDBClear, OneTableHeldElsewhereEmptiesNothingAndNamesIt) {
  ClearOffice office;
  AppContext context(office.folders);
  uint32_t customers = office.rows("DRM.DBF");
  uint32_t trips = office.rows("DRH.DBF");
  xb::Table other;
  // An open handle is enough to stop the run; no lock is taken. It stays open until the test ends.
  ASSERT_TRUE(other.open(office.folders.data / "DRS.DBF"));
  ScriptedMessageBoxes boxes;
  TFormDBClear window(context);
  window.Tables = data::deleteAllTables();
  window.EditPassWord->setText(QString::fromLatin1(TFormDBClear::kApprovalCode));
  window.BitBtnOk->click();

  EXPECT_EQ(boxes.texts(),
            QStringList{problemsText(QStringLiteral("DRS.DBF : 다른 사용자가 사용중입니다\r"))});
  EXPECT_EQ(office.rows("DRM.DBF"), customers);
  EXPECT_EQ(office.rows("DRH.DBF"), trips);
  EXPECT_TRUE(fs::exists(office.folders.data / "COIN/DB201001.DBF"));
}

// The letter counts in either case: "b:\data" passes like "F:\". A and G lie just outside the
// range at both ends, a server share is refused, and a path without a drive letter, such as
// "/srv/pelmor", is accepted.
TEST(TFormDBClear, OnlyLocalFoldersOnDrivesBToFMayBeCleared) {
  const std::pair<const char*, bool> cases[] = {
      {"D:\\PELMOR", true},  {"b:\\data", true},    {"F:\\", true},
      {"G:\\PELMOR", false}, {"A:\\PELMOR", false}, {"\\\\SERVER\\SHARE", false},
      {"/srv/pelmor", true},
  };
  for (const auto& [text, allowed] : cases) EXPECT_EQ(clearingAllowedOn(text), allowed) << text;
}

// A file of DATA that is no table goes by its name like the others; a
// registered table that is no table stops the run, named with the reason.
TEST(TFormDBClear, AFileThatIsNoTableIsDeletedByNameOrNamedWithTheReason) {
  // Both runs use the same folder: the first completes, then DRS is spoiled for the second. The
  // same plain text is deleted as a file in DATA but stops the run as a registered table.
  ClearOffice office;
  AppContext context(office.folders);
  writeFile(office.folders.data / "DATA/NOTATABLE.DBF", "plain text, no table");
  {
    // The scope ends the first window and its recorder before the second pair is made, so the
    // second count of boxes starts from zero.
    ScriptedMessageBoxes boxes;
    TFormDBClear window(context);
    window.Tables = data::deleteAllTables();
    window.EditPassWord->setText(QString::fromLatin1(TFormDBClear::kApprovalCode));
    window.BitBtnOk->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("모든 자료를 삭제하였습니다.")));
    EXPECT_FALSE(fs::exists(office.folders.data / "DATA/NOTATABLE.DBF"));
    EXPECT_EQ(office.rows("DRM.DBF"), 0u);
  }
  writeFile(office.folders.data / "DRS.DBF", "plain text, no table");
  ScriptedMessageBoxes boxes;
  TFormDBClear window(context);
  window.Tables = data::deleteAllTables();
  window.EditPassWord->setText(QString::fromLatin1(TFormDBClear::kApprovalCode));
  window.BitBtnOk->click();
  ASSERT_EQ(boxes.texts().size(), 1);
  // Only the beginning is compared, because the reason may go on after this phrase.
  EXPECT_TRUE(boxes.texts()[0].startsWith(problemsText(
      QStringLiteral("DRS.DBF : 테이블로 읽을 수 없습니다"))))
      << boxes.texts()[0].toStdString();
}

// Qt takes the mask character from the widget style, so the Password echo mode alone does not
// settle that asterisks appear. displayText() gives what is shown: "12" must read "**".
TEST(TFormDBClear, TheApprovalCodeEchoesAsterisks) {
  ClearOffice office;
  AppContext context(office.folders);
  TFormDBClear window(context);
  EXPECT_EQ(window.EditPassWord->echoMode(), QLineEdit::Password);
  QTest::keyClicks(window.EditPassWord, QStringLiteral("12"));
  EXPECT_EQ(window.EditPassWord->displayText(), QStringLiteral("**"));
}

namespace {

// Joins all notices into one string and drops the progress counts, so a test can ask what the run
// told the user.
struct NoticeRecorder final : data::RunProgress {
  QString told;
  void overall(int, int) override {}
  void file(const QString&, int) override {}
  void notice(const QString& text) override { told += text; }
};

}  // namespace

// A restore cut off while moving files (DRM moved, DRS waiting): the
// clearing finishes it first, or clears nothing while it cannot, so that
// no later start puts the tables of before back over the cleared ones.
TEST(DeleteAllRun, FinishesASwitchLeftCutOffBeforeClearing) {
  ClearOffice office;
  const fs::path data = office.folders.data;
  // The staged copy has the bytes of the current DRM.DBF, so moving it changes no row count and
  // DRM can be compared before and after.
  writeFile(data / "TMP/RESTORE.cut/0", readFile(data / "DRM.DBF"));
  const std::vector<data::MoveStep> steps = {
      {data::MoveStep::Move, data / "TMP/RESTORE.cut/0", data / "DRM.DBF"},
      {data::MoveStep::Move, data / "TMP/RESTORE.cut/1", data / "DRS.DBF"}};
  // The source of the second step doesn't exist yet, so DRM is moved and the list stops at DRS.
  // The failure is wanted: it leaves the move list behind for the clearing to find.
  ASSERT_FALSE(data::carryOutMoves(data, steps));  // cut off at DRS
  // Now the missing source is supplied. From here on the switch can be finished, and only an open
  // handle on DRS can hold it up.
  writeFile(data / "TMP/RESTORE.cut/1", readFile(data / "DRS.DBF"));
  const uint32_t drmRows = office.rows("DRM.DBF");
  ASSERT_GT(drmRows, 0u);
  {
    // This handle closes with the scope, which is what lets the second run succeed.
    xb::Table open;  // another PC's window on a table the switch replaces
    ASSERT_TRUE(open.open(data / "DRS.DBF"));
    NoticeRecorder progress;
    data::DeleteAllRun run(data, data::deleteAllTables(), progress);
    EXPECT_FALSE(run.ClearAll(QDateTime(QDate(2024, 5, 15), QTime(10, 0))));
    // The problem is listed under the name of the move list, while the table in the way appears in
    // the reason.
    ASSERT_EQ(run.problems(), std::vector<std::string>{"RESTORE.MOV"});
    EXPECT_TRUE(run.reasons()[0].contains(QStringLiteral("DRS.DBF")));
    EXPECT_EQ(office.rows("DRM.DBF"), drmRows);  // nothing cleared
  }
  NoticeRecorder progress;
  data::DeleteAllRun run(data, data::deleteAllTables(), progress);
  ASSERT_TRUE(run.ClearAll(QDateTime(QDate(2024, 5, 15), QTime(10, 5))));
  EXPECT_TRUE(progress.told.contains(QStringLiteral("마저 끝냈습니다"))) << progress.told.toStdString();
  // The list has to be gone as well: if it stayed, a later start would carry out its moves again
  // over the emptied tables.
  EXPECT_FALSE(fs::exists(data::moveListPath(data)));
  QString later;  // the next start finds nothing to put back
  // Without a move list the call succeeds and leaves the text empty, so this also covers an
  // ordinary start.
  ASSERT_TRUE(data::finishInterruptedRestore(data, &later));
  EXPECT_TRUE(later.isEmpty());
  EXPECT_EQ(office.rows("DRM.DBF"), 0u);
  EXPECT_EQ(office.rows("DRS.DBF"), 0u);
}
