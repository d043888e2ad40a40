// The office's windows on a data folder the program cannot write: they open
// and show its rows, every save is refused at once in Korean naming its
// table, and not a byte of any table changes.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "DataFolderFixture.h"
#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/card/uDRGuest.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

bool isTableFile(const fs::path& p) {
  const std::string ext = cp949::upperAscii(p.extension().string());
  return ext == ".DBF" || ext == ".SMT" || ext == ".NSX";
}

// Every table file of the folder by name, with its bytes.
std::map<std::string, std::string> tableBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!isTableFile(entry.path())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class ReadOnlyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
    for (const char* time : {"09:00:01", "09:10:02"})
      addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.15"}, {"TIME", time}, {"COM", "TEL1"},
                                  {"TEL", "0311234567"}});
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    context->setOperatingDate("2024.05.15");
    // The table files as a user without write permission finds them, and
    // the folder as the program's start marks a folder it cannot write
    // into (which also holds for root, who writes any file).
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (isTableFile(entry.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read |
                                          fs::perms::others_read);
    xb::setFolderReadOnly(dir.path(), true);
    before = tableBytes(dir.path());
  }
  void TearDown() override { xb::setFolderReadOnly(dir.path(), false); }

  // The refusals shown: each names the table it is about.
  QStringList refusals() const {
    QStringList found;
    for (const QString& text : boxes.texts())
      if (text.contains(QStringLiteral("읽기 전용"))) found << text;
    return found;
  }
  // No box tells of a write the disk refused or a lock waited for in vain.
  void expectNoFailedWrite() const {
    for (const QString& text : boxes.texts()) {
      EXPECT_FALSE(text.contains(QStringLiteral("파일을 읽거나 쓸 수 없습니다")) ||
                   text.contains(QStringLiteral("다른 사용자가 사용 중")))
          << text.toStdString();
    }
  }

  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  WorkingFolder working{dir.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  std::map<std::string, std::string> before;
};

TEST_F(ReadOnlyFolder, TheCallerIdLogShowsTheDayAndRefusesADeleteNamingItsTable) {
  TFormDRCIDLOG log(*context);
  log.show();
  QApplication::processEvents();
  const int shown = log.grid()->model()->rowCount();  // the sample folder's calls of the day
  ASSERT_GT(shown, 0);
  bool morningCall = false;
  for (int r = 0; r < shown; ++r)
    morningCall = morningCall ||
                  log.grid()->model()->index(r, 1).data().toString() == QStringLiteral("09:00:01");
  EXPECT_TRUE(morningCall);
  log.grid()->selectRow(0);
  boxes.answer(true);
  QTest::keyClick(log.grid(), Qt::Key_Delete);
  ASSERT_EQ(refusals().size(), 1) << boxes.texts().join(" | ").toStdString();
  EXPECT_TRUE(refusals()[0].endsWith(QStringLiteral("CIDLOG.DBF"))) << refusals()[0].toStdString();
  EXPECT_EQ(log.grid()->model()->rowCount(), shown);
  expectNoFailedWrite();
  EXPECT_EQ(tableBytes(dir.path()), before);
}

TEST_F(ReadOnlyFolder, TheCustomerCardShowsItsCustomersAndRefusesASaveNamingItsTable) {
  TFormDRGuest card(*context);
  card.show();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
  auto* name = card.findChild<TxEdit*>(QStringLiteral("xEditSLM01"));
  ASSERT_NE(name, nullptr);
  ASSERT_FALSE(name->Text().empty());
  EXPECT_NE(card.findChild<QLabel*>(QStringLiteral("StaticTextRec"))->text(), QStringLiteral("0 / 0"));
  card.ChangeCustomer();
  name->SetText(cp("새이름"));
  for (int i = 0; i < 3; ++i) boxes.answer(true);
  card.SaveCustomer();
  ASSERT_FALSE(refusals().isEmpty()) << boxes.texts().join(" | ").toStdString();
  for (const QString& refusal : refusals())
    EXPECT_TRUE(refusal.endsWith(QStringLiteral(".DBF"))) << refusal.toStdString();
  expectNoFailedWrite();
  EXPECT_EQ(tableBytes(dir.path()), before);
}

}  // namespace
