// The backup window: F12 makes the archive, tells it verbatim and adds a
// history row; every refusal leaves no archive and no row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/maintenance/xBackDiskette.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// Every test builds its own Office, so an archive, history row or settings file left by one run
// can't reach the next. The constructor body fills folders from the temporary directory, which by
// then exists because dir is an earlier member.
struct Office {
  TempDir dir;
  AppFolders folders;
  Office() { folders = fixture::maintenanceFolders(dir.path()); }
};

}  // namespace

// The window is driven through its injected parts: a clock fixed at 2024-05-15 10:20, a password
// question that answers yes, and a SaveDialog that notes what it was given. The fixed clock is
// what lets 240515 and the history time be written out as expected text.
TEST(TFormBackDiskette, F12MakesTheArchiveTellsItAndAddsAHistoryRow) {
  Office office;
  AppContext context(office.folders, [] { return QDateTime(QDate(2024, 5, 15), QTime(10, 20)); });
  ScriptedMessageBoxes boxes;
  TFormBackDiskette window(context, [] { return true; });
  window.TableNames = fixture::maintenanceTableNames();
  fs::path archive = office.dir / "usb/SL240515.ZIP2";
  // SaveDialog only answers a path, so its folder is made beforehand, as a user could only pick
  // one that exists.
  fs::create_directories(archive.parent_path());
  QString proposed, filter, opened;
  window.SaveDialog = [&](const QString& folder, const QString& name, const QString& f) {
    opened = folder, proposed = name, filter = f;
    // The answer has no extension on purpose. "usb/SL240515" must turn into "usb/SL240515.ZIP2"
    // not only on disk but also in the box, the history row and the remembered path.
    return std::optional<QString>(QString::fromStdString((office.dir / "usb/SL240515").string()));
  };
  EXPECT_EQ(window.lbFile->text(), QStringLiteral("초기화 완료..."));
  // The window acts on the key's release, and the whole run is over when this call returns, so the
  // checks below need no event loop.
  QTest::keyRelease(&window, Qt::Key_F12);

  // First backup: the dialog opens in the data folder, the folder of the
  // default "<data folder>/BackUp".
  EXPECT_EQ(fs::path(opened.toStdString()), office.folders.data);
  // Only the date and extension are pinned here. The two characters before them are taken from the
  // proposal itself and then looked for in the filter and on the window.
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("240515.ZIP2")));
  EXPECT_TRUE(filter.startsWith(QStringLiteral("백업화일(")));
  EXPECT_TRUE(filter.endsWith(QStringLiteral("년월일.ZIP2) (*.ZIP2)")));
  // The window promises the name the dialog proposes.
  const QString prefix = proposed.left(2);
  EXPECT_EQ(prefix, prefix.toUpper());
  EXPECT_TRUE(filter.startsWith(QStringLiteral("백업화일(") + prefix + QStringLiteral("년월일")));
  // One label with the promised name is enough; the |= keeps a hit while the remaining labels are
  // read.
  bool promised = false;
  for (QLabel* label : window.findChildren<QLabel*>())
    promised |= label->text().contains(QStringLiteral("(") + prefix + QStringLiteral("년월일.ZIP2)"));
  EXPECT_TRUE(promised);
  ASSERT_TRUE(fs::exists(archive));  // the default extension is added
  QString name = QString::fromStdString(archive.string());
  // Comparing the whole list checks the wording and also that no second box came up.
  EXPECT_EQ(boxes.texts(),
            QStringList{name + QStringLiteral(" 으로\r화일을 보관(BackUp)하였습니다.\r\r"
                                              "저장된 화일은 인터넷 이메일, 또는 휴대용 메모리에 "
                                              "보관하세요.\r\r화일목록은 복구작업에서 "
                                              "백업화일열기로 확인할 수 있습니다.\r")});
  // This has to be an ASSERT: item() answers null for a cell that isn't there, and the next lines
  // dereference it.
  ASSERT_EQ(window.GridHistory->rowCount(), 1);
  EXPECT_EQ(window.GridHistory->item(0, 0)->text(), QStringLiteral("2024.05.15 10:20"));
  EXPECT_EQ(window.GridHistory->item(0, 2)->text(), name);
  // What is remembered is the full path with the extension added, not the name as the dialog
  // answered it.
  EXPECT_EQ(IniFile(office.folders.programLog / "SLBACK.INI").readString("BACKUP", "DIRECTORY", ""),
            archive.string());
  EXPECT_EQ(window.result(), QDialog::Accepted);

  TFormBackDiskette again(context, [] { return true; });
  EXPECT_EQ(again.GridHistory->rowCount(), 1);  // read back from ZIP2LOG.TMP
}

// Each case spoils one condition and leaves the others at passing values, so the refusal can only
// come from that one. A refused password and a cancelled dialog stay silent; the other two show
// one box each.
TEST(TFormBackDiskette, RefusalsMakeNoArchiveAndNoHistoryRow) {
  struct Case {
    const char* what;
    std::string dataText;  // empty: the local folder
    bool password;
    bool chooses;
    bool busy;
    QString message;  // the start of the only box shown; empty: none
  };
  const Case cases[] = {
      {"network client", "\\\\SERVER\\PELMOR", true, true, false,
       QStringLiteral("이 작업은 서버(Server)에서만 가능합니다.")},
      {"password refused", "", false, true, false, QString()},
      {"dialog cancelled", "", true, false, false, QString()},
      {"table busy elsewhere", "", true, true, true,
       QStringLiteral("다른 사용자가 사용중인 자료입니다: DRM.DBF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Office office;
    // Only the text form of the folder changes. folders.data still points to the local temporary
    // folder, so the refusal has to come from reading the text.
    if (!c.dataText.empty()) office.folders.dataText = c.dataText;
    AppContext context(office.folders);
    ScriptedMessageBoxes boxes;
    TFormBackDiskette window(context, [&] { return c.password; });
    window.TableNames = fixture::maintenanceTableNames();
    fs::path archive = office.dir / "SL.ZIP2";
    window.SaveDialog = [&](const QString&, const QString&, const QString&) {
      // An empty optional is how SaveDialog reports that the user cancelled.
      return c.chooses ? std::optional<QString>(QString::fromStdString(archive.string()))
                       : std::nullopt;
    };
    // The second handle is open in all four cases and locked in one, so the lock alone sets the
    // busy case apart.
    xb::Table other;
    ASSERT_TRUE(other.open(office.folders.data / "DRM.DBF"));
    if (c.busy) {
      ASSERT_TRUE(other.lockTable());
    }
    // The lock timeout is shared beyond this window, so it is put back right after the click. No
    // ASSERT may stand between the two calls: it would return early and leave the 400 ms in force
    // for later tests.
    auto old = xb::lockTimeout();
    xb::setLockTimeout(std::chrono::milliseconds(400));
    window.BitBtnOK->click();
    xb::setLockTimeout(old);

    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(window.GridHistory->rowCount(), 0);
    // An empty grid could also mean that the row was written but not displayed; the absent history
    // file rules that out.
    EXPECT_FALSE(fs::exists(office.folders.program / "ZIP2LOG.TMP"));
    // The size is asserted first because the next check reads element 0.
    ASSERT_EQ(boxes.texts().size(), c.message.isEmpty() ? 0 : 1);
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(boxes.texts()[0].startsWith(c.message));
    }
  }
}

// The timer's callback runs inside click(), while the backup is still on the stack. One dialog
// shows that the second F12 started nothing, and the Accepted result shows that neither Esc nor
// close() ended the window first.
TEST(TFormBackDiskette, CloseAndKeysMidRunAreIgnored) {
  Office office;
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormBackDiskette window(context, [] { return true; });
  window.TableNames = fixture::maintenanceTableNames();
  int dialogs = 0;
  window.SaveDialog = [&](const QString&, const QString&, const QString&) {
    ++dialogs;
    return std::optional<QString>(QString::fromStdString((office.dir / "SL.ZIP2").string()));
  };
  // The window is really shown here, because isVisible() is what tells whether close() was
  // ignored.
  window.show();
  bool triedMidRun = false;
  // Delivered by the run's own repainting, as an Esc or a second F12 would be.
  QTimer::singleShot(0, &window, [&] {
    // If the run never let events through, this would stay false and fail the check after the
    // click, so the test can't pass without having tried.
    triedMidRun = window.running();
    QTest::keyRelease(&window, Qt::Key_F12);
    QTest::keyClick(&window, Qt::Key_Escape);
    window.close();
    EXPECT_TRUE(window.isVisible());
  });
  window.BitBtnOK->click();
  EXPECT_TRUE(triedMidRun);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(TFormBackDiskette, AMissingMemoFileRefusesTheBackupByName) {
  Office office;
  // DRM.DBF itself stays in place; the table has lost only its memo file.
  fs::remove(office.folders.data / "DRM.SMT");
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormBackDiskette window(context, [] { return true; });
  window.TableNames = fixture::maintenanceTableNames();
  fs::path archive = office.dir / "SL.ZIP2";
  window.SaveDialog = [&](const QString&, const QString&, const QString&) {
    return std::optional<QString>(QString::fromStdString(archive.string()));
  };
  QTest::keyRelease(&window, Qt::Key_F12);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("DRM.SMT")));
  EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("백업파일을 만들지 못했습니다.")))
      << boxes.texts()[0].toStdString();
  EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("보관(BackUp)하였습니다")));
  // The refused backup must not put a new memo file where the lost one was, since that would hide
  // the loss from the next attempt.
  EXPECT_FALSE(fs::exists(office.folders.data / "DRM.SMT"));
  EXPECT_FALSE(fs::exists(archive));
}

// A slip in the save dialog that names the settings file is refused before
// the password is asked, and the settings stay.
TEST(TFormBackDiskette, TheSettingsFileIsRefusedBeforeAnythingIsAsked) {
  Office office;
  const fs::path settings = office.folders.data / "LOG/SLUSER.INI";
  writeFile(settings, "[SERVER]\r\nPassword=1234\r\n");
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  int asked = 0;
  // The expression counts the question and answers yes to it. A window that asked too early would
  // therefore go on with the run, and only the order of its checks keeps the count at 0.
  TFormBackDiskette window(context, [&] { return ++asked > 0; });
  window.TableNames = fixture::maintenanceTableNames();
  window.SaveDialog = [&](const QString&, const QString&, const QString&) {
    return std::optional<QString>(QString::fromStdString(settings.string()));
  };
  QTest::keyRelease(&window, Qt::Key_F12);
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("이 이름으로는 백업파일을 만들 수 없습니다: SLUSER.INI")))
      << boxes.texts()[0].toStdString();
  // The chosen path is an existing file, so a late refusal could already have truncated it; the
  // contents are compared whole.
  EXPECT_EQ(readFile(settings), "[SERVER]\r\nPassword=1234\r\n");
  EXPECT_EQ(window.GridHistory->rowCount(), 0);
}
