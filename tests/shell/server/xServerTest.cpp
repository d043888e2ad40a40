// The server-folder window stores a folder only once it holds the tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/edit/xEdit.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/server/xServer.h"
#include "shell/passwords/xSuperPass.h"

namespace {

// Drives the window that chooses the data folder, and the dialog that asks for the system access
// code. A folder typed into the server window is looked at when F12 or OK confirms it: without
// tables it is refused with a message and the settings stay as they were, with tables it is stored
// and paths::dataFolder() follows it. The fixture keeps program folder and data folder apart, so
// the tests can see which one is in force.
class ServerFolderWindow : public ::testing::Test {
 protected:
  std::string stored(const char* key) const {
    return IniFile(program.path() / "LOG" / "SLUSER.INI").readString("SERVER", key, "<none>");
  }

  TempDir program;
  TempDir data;
  ProgramFolderOverride home{program.path()};
  ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(ServerFolderWindow, AFolderWithoutTablesIsNotStored) {
  TFormServer window;
  window.show();
  window.xEditServerName->setText(QString::fromStdString(data.path().string() + "/"));
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("현재 지정된 서버명 [ ")));
  EXPECT_TRUE(boxes.texts()[0].contains(QString::fromStdString(data.path().string())));
  EXPECT_EQ(stored("ServerName"), "<none>");
  EXPECT_EQ(paths::dataFolder(), program.path());
}

TEST_F(ServerFolderWindow, AFolderWithTablesIsStoredAndBecomesTheDataFolder) {
  // One table file is enough for the folder to count, even with a lower-case name and no valid
  // content.
  writeFile(data / "postcode.dbf", "x");
  TFormServer window;
  window.show();
  EXPECT_TRUE(window.CheckBoxAutoSave->isChecked());
  window.xEditServerName->setText(QString::fromStdString(data.path().string() + "/"));
  window.CheckBoxAutoSave->setChecked(false);
  window.BitBtnOK->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(stored("ServerName"), data.path().string() + "/");
  // Stored as "0" although the test does not touch its setting; AutoSaveMode is "0" because the
  // box was cleared above.
  EXPECT_EQ(stored("HomePageMode"), "0");
  EXPECT_EQ(stored("AutoSaveMode"), "0");
  // The settings keep the text as typed, with its closing slash, so it is turned into a local path
  // before comparing.
  EXPECT_EQ(paths::dataFolder(), paths::localPathOf(data.path().string() + "/"));
}

TEST_F(ServerFolderWindow, FillPutsTheProgramFolder) {
  TFormServer window;
  // Works without showing the window; the button writes the folder into the edit with a closing
  // slash.
  window.BitBtnAuto->click();
  EXPECT_EQ(window.xEditServerName->text().toStdString(), program.path().string() + "/");
}

TEST(SystemAccessCode, OnlyTheRightCodeEnablesOk) {
  TFormSuperPass dialog;
  dialog.show();
  QTest::keyClicks(dialog.EditPassWord, "0000");
  EXPECT_EQ(dialog.EditPassWord->displayText(), QStringLiteral("****"));
  EXPECT_FALSE(dialog.BitBtnOk->isEnabled());
  // F12 must respect the disabled button, or a wrong code could be confirmed by key.
  QTest::keyClick(dialog.EditPassWord, Qt::Key_F12);
  EXPECT_TRUE(dialog.isVisible());
  // The wrong digits have to go first, since the code is compared with the whole text.
  dialog.EditPassWord->clear();
  QTest::keyClicks(dialog.EditPassWord, kSystemAccessCode);
  EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
  QTest::keyClick(dialog.EditPassWord, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
