// The restore window: F5 lists, F12 restores and says how many files; OK
// is answered only when files were restored.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/xBackHard.h"

namespace fs = std::filesystem;

namespace {

// A data folder together with a finished backup of it, where both restore tests start. The archive
// is made with BackupRun directly, so the backup window plays no part in these tests.
struct RestoreOffice {
  TempDir dir;
  AppFolders folders;
  fs::path archive;
  RestoreOffice() {
    folders = fixture::maintenanceFolders(dir.path());
    archive = dir / "SL240515.ZIP2";
    data::SilentProgress quiet;
    data::BackupRun run(folders.data, fixture::maintenanceTableNames(), quiet);
    // A constructor can't use ASSERT, which returns from the function. A failed backup is reported
    // here, but the test still runs on.
    EXPECT_TRUE(run.run(archive));
  }
  QString archiveText() const { return QString::fromStdString(archive.string()); }
};

}  // namespace

TEST(TFormBackHard, F5ListsTheArchiveAndF12RestoresIt) {
  RestoreOffice office;
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormBackHard window(context, fixture::maintenanceTableNames(), [] { return true; });
  window.OpenDialog = [&](const QString&, const QString&) {
    return std::optional<QString>(office.archiveText());
  };
  EXPECT_EQ(window.lbFile->text(), QStringLiteral("현재 화일명: "));
  QTest::keyRelease(&window, Qt::Key_F12);  // nothing listed yet: nothing happens
  EXPECT_TRUE(boxes.texts().isEmpty());
  // 0 is the value a QDialog starts with, so F12 on an empty list has not answered the window.
  EXPECT_EQ(window.result(), 0);

  QTest::keyRelease(&window, Qt::Key_F5);
  // Asserted because topLevelItem(0) is null on an empty list and is dereferenced next.
  ASSERT_EQ(window.ListView->topLevelItemCount(),
            static_cast<int>(fixture::expectedBackupMembers().size()));
  QTreeWidgetItem* first = window.ListView->topLevelItem(0);
  EXPECT_EQ(first->text(0), QStringLiteral("DB202405.DBF"));  // sorted by file name
  EXPECT_EQ(first->text(5), QStringLiteral("COIN/"));
  // The minus sign is optional, so the percentage may fall below zero: "-3.25 %" passes just as
  // "41.07 %" does.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{2} %$")).match(first->text(3)).hasMatch())
      << first->text(3).toStdString();
  // Dates as the office writes them, and no column cut short.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                  .match(first->text(1))
                  .hasMatch())
      << first->text(1).toStdString();
  // Every cell is measured in the list's own font against the width of its column, so one long
  // path in any row is enough to fail.
  for (int column = 0; column < window.ListView->columnCount(); ++column) {
    for (int row = 0; row < window.ListView->topLevelItemCount(); ++row) {
      const QString text = window.ListView->topLevelItem(row)->text(column);
      EXPECT_GE(window.ListView->columnWidth(column),
                window.ListView->fontMetrics().horizontalAdvance(text))
          << text.toStdString();
    }
  }
  EXPECT_EQ(window.lbFile->text(), QStringLiteral("현재 화일명: ") + office.archiveText());
  EXPECT_TRUE(window.BitBtnOK->isEnabled());

  // An index describes the rows of the table it was built for. This one stands for an index from
  // before the restore and has to be gone afterwards, or it would be used with the restored rows.
  writeFile(office.folders.data / "DRM.NSX", "stale");
  QTest::keyRelease(&window, Qt::Key_F12);
  // The number comes from the fixture's member list, so the expected texts follow when that list
  // changes.
  const QString count = QString::number(fixture::expectedBackupMembers().size());
  EXPECT_EQ(boxes.texts(),
            QStringList{office.archiveText() + QStringLiteral("으로부터 \r") + count +
                        QStringLiteral("개의 화일을 복구하였습니다.\r")});
  EXPECT_EQ(window.lbFile->text(), QStringLiteral("현재 화일명: ") + office.archiveText() +
                                       QStringLiteral("  화일복구 갯수:  ") + count +
                                       QStringLiteral("개"));
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(fs::exists(office.folders.data / "DRM.NSX"));
  EXPECT_EQ(window.RestoredTables().size(), 6u);  // DRM, DRS, COIN, TIME, DATA, MONTH
}

// Two refusals are covered: a sound archive holding a table the window may not restore, and a file
// that is no archive. The first shows up at F12, the second already at F5.
TEST(TFormBackHard, ARefusedRestoreSaysWhyAndAnswersCancel) {
  RestoreOffice office;
  AppContext context(office.folders);
  ScriptedMessageBoxes boxes;
  TFormBackHard window(context, {"DRS.DBF"}, [] { return true; });  // DRM not restorable
  window.OpenDialog = [&](const QString&, const QString&) {
    return std::optional<QString>(office.archiveText());
  };
  QTest::keyRelease(&window, Qt::Key_F5);
  QTest::keyRelease(&window, Qt::Key_F12);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("DRM.DBF")));
  // Rejected is 0, the same value as an unanswered dialog, so it only shows that OK was not given;
  // the box above shows the refusal.
  EXPECT_EQ(window.result(), QDialog::Rejected);
  // DRS is on the permitted list and still isn't reported as restored: one table that is not
  // permitted refuses the whole archive.
  EXPECT_TRUE(window.RestoredTables().empty());

  writeFile(office.dir / "bad.ZIP2", "not an archive");
  TFormBackHard again(context, {}, [] { return true; });
  again.OpenDialog = [&](const QString&, const QString&) {
    return std::optional<QString>(QString::fromStdString((office.dir / "bad.ZIP2").string()));
  };
  QTest::keyRelease(&again, Qt::Key_F5);
  // boxes lives through the whole test, so this counts the first window's refusal plus one for the
  // bad file.
  EXPECT_EQ(boxes.texts().size(), 2);
  EXPECT_FALSE(again.BitBtnOK->isEnabled());
}
