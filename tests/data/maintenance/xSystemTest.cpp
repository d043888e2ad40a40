// The system check window and its normal check: the notice on showing, the
// refusals, a complete run that packs, and a table in use that is listed
// and keeps its rows and index.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/tables/TableRegistry.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/xSystem.h"
#include "platform/CodePage.h"
#include "TableRows.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// folders is initialised from dir.path(), so dir must stay declared before it; members are built
// in order of declaration.
struct CheckOffice {
  TempDir dir;
  AppFolders folders = fixture::officeFolders(dir.path());
  CheckOffice() {
    EXPECT_TRUE(fixture::buildSampleDataFolder(folders.data));
    xb::Table customers;  // one customer marked deleted: the pack drops it
    EXPECT_TRUE(customers.open(folders.data / "DRM.DBF"));
    EXPECT_TRUE(customers.goTop());
    // The row is only marked, so it still counts physically. That is how the tests can see whether
    // a pack took place.
    EXPECT_TRUE(xb::RowEdit(customers).remove());
  }
  uint32_t physicalRows(const char* table) { return fixture::physicalRows(folders.data / table); }
};

// The failure message up to just after the folder name. The files it lists come at the very end,
// so tests check them separately with endsWith.
QString failureStart(const QString& folder) {
  return QStringLiteral(
             "시스템점검을 중지하였습니다.\r\r화일의 생성,복사등의 작업에 문제가 "
             "있습니다.\r현재 프로그램이 설치된 ") +
         folder + QStringLiteral(" 폴더를 압축하여\r");
}

}  // namespace

TEST(TFormSystem, ShowingWarnsAndF11PacksEveryTable) {
  CheckOffice office;
  // The stamp is year, month, day, hour and minute with two digits each: 2024-05-15 09:05 gives
  // 2405150905.
  AppContext context(office.folders, [] { return QDateTime(QDate(2024, 5, 15), QTime(9, 5)); });
  ScriptedMessageBoxes boxes;
  TFormSystem window(context);
  window.Tables = data::systemCheckTables();
  // Showing the window brings up its notice. Tests that call show() therefore find the notice at
  // index 0 and the result at index 1; those that go straight to RunCheck have the result at index
  // 0.
  window.show();
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("1. 본 작업은 시스템 작업이므로")));
  EXPECT_EQ(window.BackupStamp(), QStringLiteral("2405150905"));
  EXPECT_TRUE(window.StaticTextBackUp->text().isEmpty());  // no copy folder yet
  // Counted after the notice and before F11, so the missing row can only be due to the check.
  uint32_t before = office.physicalRows("DRM.DBF");

  QTest::keyRelease(&window, Qt::Key_F11);
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_EQ(boxes.texts()[1],
            QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 "
                           "[정밀검사]를 체크하고\r다시 한번 실행하십시요.\r\r손상된 자료가 "
                           "발견될 경우 삭제하므로 자료보관(BackUp)\r작업을 먼저 하십시요."));
  EXPECT_TRUE(window.StaticTextBackUp->text().isEmpty());  // the normal check copies nothing
  // Exactly the one customer marked in CheckOffice is gone; a larger drop would mean that live
  // rows were lost.
  EXPECT_EQ(office.physicalRows("DRM.DBF"), before - 1);
  EXPECT_TRUE(fs::exists(office.folders.data / "DRM.NSX"));
  EXPECT_TRUE(fs::exists(office.folders.data / "DRD.NSX"));
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(TFormSystem, ATableInUseIsListedAndKeepsItsIndex) {
  CheckOffice office;
  AppContext context(office.folders);
  // The index is read before the second handle opens the table, to be compared byte for byte
  // afterwards.
  std::string index = readFile(office.folders.data / "DRD.NSX");
  xb::Table other;
  ASSERT_TRUE(other.open(office.folders.data / "DRD.DBF"));
  ScriptedMessageBoxes boxes;
  TFormSystem window(context);
  window.Tables = data::systemCheckTables();
  // Called without show(), so the notice doesn't appear and the result is the only box.
  window.RunCheck(false);
  ASSERT_EQ(boxes.texts().size(), 1);
  QString folder = QString::fromStdString(office.folders.dataText);
  EXPECT_TRUE(boxes.texts()[0].startsWith(failureStart(folder)));
  // The list has to begin right after the dashes and end with DRD.DBF, so no other table may be
  // named along with it.
  EXPECT_TRUE(boxes.texts()[0].endsWith(QString(60, '-') + QStringLiteral("\rDRD.DBF\r")));
  EXPECT_EQ(readFile(office.folders.data / "DRD.NSX"), index);  // never deleted from under it
}

// The two refusals have different causes: a folder without POSTCODE.DBF is taken for the wrong
// one, and a server path is refused although the local folder behind it is complete.
TEST(TFormSystem, WrongOrNetworkDataFolderIsRefusedAtOnce) {
  struct Case {
    const char* what;
    bool removePostcode;
    std::string dataText;
    QString start;
  };
  const Case cases[] = {
      {"no postcode table", true, "", QStringLiteral("현재 지정된 서버명 [ ")},
      {"network client", false, "\\\\SERVER\\PELMOR",
       QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckOffice office;
    if (c.removePostcode) fs::remove(office.folders.data / "POSTCODE.DBF");
    if (!c.dataText.empty()) office.folders.dataText = c.dataText;
    AppContext context(office.folders);
    uint32_t rows = office.physicalRows("DRM.DBF");
    ScriptedMessageBoxes boxes;
    TFormSystem window(context);
    window.Tables = data::systemCheckTables();
    window.RunCheck(true);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(c.start));
    // The customer marked as deleted is still counted, so no pack ran before the refusal.
    EXPECT_EQ(office.physicalRows("DRM.DBF"), rows);
  }
}

TEST(TFormSystem, F12CopiesAsideRebuildsAndThenPacks) {
  CheckOffice office;
  // Taken before the slash is added. The message must show "<folder> 폴더를", so a text that kept the
  // typed "/" would not match.
  const QString folder = QString::fromStdString(office.folders.dataText);
  office.folders.dataText += "/";  // as typed in the settings
  AppContext context(office.folders, [] { return QDateTime(QDate(2024, 5, 15), QTime(9, 5)); });
  ScriptedMessageBoxes boxes;
  TFormSystem window(context);
  window.Tables = data::systemCheckTables();
  window.CheckBoxFull->setChecked(true);
  window.show();
  uint32_t live = 0;
  {
    xb::Table customers;
    ASSERT_TRUE(customers.open(office.folders.data / "DRM.DBF"));
    // keyCount() leaves out the deleted customer, which makes it the physical count to expect
    // after packing. The scope then closes the table, because a table open elsewhere would be
    // reported as in use.
    live = customers.keyCount();
  }
  QTest::keyRelease(&window, Qt::Key_F12);
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_TRUE(boxes.texts()[1].startsWith(
      QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 더 이상")));
  // The folder as the office knows it, and no address the office cannot reach.
  EXPECT_TRUE(boxes.texts()[1].contains(folder + QStringLiteral(" 폴더를 압축하여")))
      << boxes.texts()[1].toStdString();
  EXPECT_FALSE(boxes.texts()[1].contains(QStringLiteral("://")));
  // The copy goes into a folder named OLD plus the stamp from the fixed clock, inside the data
  // folder itself.
  EXPECT_TRUE(fs::exists(office.folders.data / "OLD2405150905/DRM.DBF"));
  EXPECT_EQ(window.StaticTextBackUp->text(),
            QString::fromStdString((office.folders.data / "OLD2405150905").string()));
  EXPECT_EQ(office.physicalRows("DRM.DBF"), live);
  EXPECT_TRUE(fs::exists(office.folders.data / "DRM.NSX"));
}

namespace {

// Notes the size of the system check window while its opening notice is up.
class SizeAtNotice : public MessagePresenter {
 public:
  // Only the pointer is kept, so the QSize must outlive this presenter.
  explicit SizeAtNotice(QSize* seen) : seen_(seen) {}
  bool present(MessageKind, const QString&, const QString&) override {
    // A presenter isn't told which window is asking, so it looks through the top-level widgets. If
    // none fits, the size stays at QSize's invalid -1 x -1 and the checks for width and height
    // fail.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFormSystem*>(w)) *seen_ = w->size();
    return true;
  }

 private:
  QSize* seen_;
};

}  // namespace

TEST(TFormSystem, OpensAtItsLaidOutSizeBeforeItsNotice) {
  CheckOffice office;
  AppContext context(office.folders);
  QSize seen;
  // The presenter is shared by the program. The previous one is kept and put back at the end,
  // after the inner scope has destroyed the window.
  auto previous = setMessagePresenter(std::make_unique<SizeAtNotice>(&seen));
  {
    TFormSystem window(context);
    EXPECT_GE(window.width(), window.sizeHint().width());  // sized before it is shown
    EXPECT_GE(window.height(), window.sizeHint().height());
    window.Tables = data::systemCheckTables();
    window.show();
    EXPECT_GE(seen.width(), window.sizeHint().width());
    EXPECT_GE(seen.height(), window.sizeHint().height());
    // A fixed floor next to the size hint: were the hint itself to shrink, the checks above would
    // still pass.
    EXPECT_GE(window.height(), 400);
  }
  setMessagePresenter(std::move(previous));
}

TEST(TFormSystem, APreciseCheckThatFailsListsTheFile) {
  CheckOffice office;
  AppContext context(office.folders);
  // The damage is done before the window exists, so the check meets it as it would in a real
  // folder. The expected list shows that DRS is the table affected.
  fixture::makeDriverCountTooWide(office.folders.data);
  ScriptedMessageBoxes boxes;
  TFormSystem window(context);
  window.Tables = data::systemCheckTables();
  window.show();
  QTest::keyRelease(&window, Qt::Key_F12);
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_TRUE(boxes.texts()[1].startsWith(failureStart(QString::fromStdString(
      office.folders.dataText))));
  EXPECT_TRUE(boxes.texts()[1].endsWith(QString(60, '-') + QStringLiteral("\rDRS.DBF\r")))
      << boxes.texts()[1].toStdString();
}

namespace {

// Gives the last customer a memo of `text` and cuts the memo file so that
// only the first `kept` bytes of it remain. Answers the row.
uint32_t cutLastMemo(const fs::path& data, const std::string& text, size_t kept) {
  xb::Table t;
  EXPECT_TRUE(t.open(data / "DRM.DBF"));
  EXPECT_TRUE(t.goBottom());
  const uint32_t row = t.recNo();
  // The row is locked for the change and released after the commit.
  EXPECT_TRUE(t.lock());
  EXPECT_TRUE(t.setMemo("SLM88", text));
  EXPECT_TRUE(t.commit());
  (void)t.unlock();
  // The table is closed before its memo file is rewritten, so no open handle works on the file
  // being replaced.
  t.close();
  const std::string bytes = readFile(data / "DRM.SMT");
  // Rounds up to whole blocks of 16: 100 bytes give (100 + 15) / 16 * 16 = 112. With kept = 40 the
  // file loses its last 112 - 40 = 72 bytes and ends 40 bytes into the text.
  const size_t padded = (text.size() + 15) / 16 * 16;
  writeFile(data / "DRM.SMT", bytes.substr(0, bytes.size() - padded + kept));
  return row;
}

// Looks for one row that has the table, the row number and the word for a damaged memo together;
// matches spread over several rows don't count. That word is converted to CP949 because the field
// is compared as stored bytes.
bool logged(const fs::path& data, const std::string& table, const std::string& after) {
  xb::Table log;
  EXPECT_TRUE(log.open(data / "SLEVENT.DBF"));
  // The walk ends at the end of the table and also when a move fails, so a log that can't be read
  // answers false.
  for (xb::Status at = log.goTop(); at && !log.eof(); at = log.skip())
    if (log.getTrimmed("SLEVENT03") == table && log.getTrimmed("SLEVENT06") == after &&
        log.getTrimmed("SLEVENT05") == cp949::fromUtf8Lossy("메모손상"))
      return true;
  return false;
}

}  // namespace

// A memo file cut short in the middle of the last memo: both checks read
// every memo, keep what the file still holds of it, name the row in their
// box and in SLEVENT, and never call the check complete.
TEST(TFormSystem, ADamagedMemoKeepsWhatCanBeReadAndItsRowIsNamed) {
  for (Qt::Key key : {Qt::Key_F11, Qt::Key_F12}) {
    SCOPED_TRACE(key == Qt::Key_F11 ? "normal" : "precise");
    // Each key needs its own folder, since the first check already repairs the memo.
    CheckOffice office;
    // 28 characters plus 72 times x make 100. The 40 that are kept are the whole phrase and the
    // first 12 x.
    const std::string text = "memo of a regular customer, " + std::string(72, 'x');
    // This is the row's number before the check packs the table, and the box and the log must both
    // give that number.
    const uint32_t row = cutLastMemo(office.folders.data, text, 40);
    AppContext context(office.folders);
    ScriptedMessageBoxes boxes;
    TFormSystem window(context);
    window.Tables = data::systemCheckTables();
    window.CheckBoxFull->setChecked(true);
    window.show();
    QTest::keyRelease(&window, key);
    ASSERT_EQ(boxes.texts().size(), 2);
    const QString told = boxes.texts()[1];
    // The word for "completed" stands in the success message of both checks, so its absence is
    // tested for either key.
    EXPECT_FALSE(told.contains(QStringLiteral("완료"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("DRM.DBF: %1행").arg(row))) << told.toStdString();
    EXPECT_TRUE(logged(office.folders.data, "DRM", std::to_string(row)));
    xb::Table customers;
    ASSERT_TRUE(customers.open(office.folders.data / "DRM.DBF"));
    ASSERT_TRUE(customers.goBottom());
    std::string kept;
    // Before the check, this memo ran past the end of its file. Reading it without an error shows
    // that it was written anew and not just reported.
    EXPECT_TRUE(customers.readMemo("SLM88", &kept));  // whole again, as far as it went
    EXPECT_EQ(kept, text.substr(0, 40));
  }
}

// A lost memo file blocks every backup: the precise check makes an empty
// one, says so, and the backup goes through afterwards.
TEST(TFormSystem, APreciseCheckMakesALostMemoFileAgainSoTheBackupWorks) {
  CheckOffice office;
  const fs::path data = office.folders.data;
  fs::remove(data / "DRM.SMT");
  data::SilentProgress quiet;
  // Confirms the starting point: without DRM.SMT the backup really fails, so the later success is
  // owed to the check.
  ASSERT_FALSE(data::BackupRun(data, data::backupTables(), quiet).run(office.dir / "A.ZIP2"));
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormSystem window(context);
  window.Tables = data::systemCheckTables();
  window.show();
  QTest::keyRelease(&window, Qt::Key_F12);
  ASSERT_EQ(boxes.texts().size(), 2);
  const QString told = boxes.texts()[1];
  EXPECT_TRUE(told.contains(QStringLiteral("빈 메모 화일을 새로 만들었습니다: DRM.SMT")))
      << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("완료")));
  xb::Table customers;
  EXPECT_TRUE(customers.open(data / "DRM.DBF"));
  // Opening proves that the table accepts its new memo file; it is closed again so that the backup
  // finds no handle on it.
  customers.close();
  // A second archive name keeps this run apart from whatever the failed one did with A.ZIP2.
  xb::Status s = data::BackupRun(data, data::backupTables(), quiet).run(office.dir / "B.ZIP2");
  EXPECT_TRUE(s) << s.message().toStdString();
}
