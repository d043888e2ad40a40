// Changing the user and administrator passwords.
#include "shell/passwords/xPass.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/Paths.h"
#include "shell/passwords/PasswordSettings.h"
#include "shell/passwords/xPassBack.h"

namespace {

// Types into the two password windows and reads back what they stored in the settings of a
// temporary program folder. With no password set, the typed text is the new password at once. With
// one set, the same edit first takes the old password, and a match enables OK and selects the text
// so that the next input replaces it. F12 or the OK button then stores the result.
class PasswordChange : public ::testing::Test {
 protected:
  // Loads the settings again at each call, so the tests compare what was saved rather than what a
  // window holds.
  PasswordSettings stored() const { return loadPasswords(paths::dataLogFolder()); }

  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(PasswordChange, NewPasswordWhenNoneIsSet) {
  TFormPass window(paths::dataLogFolder());
  window.show();
  EXPECT_EQ(window.LabelMessage->text(), QStringLiteral("새로운 암호를 입력후에 반드시 기억하세요 !"));
  EXPECT_TRUE(window.BitBtnOK->isEnabled());
  QTest::keyClicks(window.EditPassWord, "Abc1");
  // The box decides askAtStart, stored together with the password.
  window.CheckBoxLogo->setChecked(false);
  QTest::keyClick(window.EditPassWord, Qt::Key_F12);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(stored().user, "Abc1");
  EXPECT_FALSE(stored().askAtStart);
}

TEST_F(PasswordChange, OldPasswordUnlocksOkAndAnEmptyTextRemovesIt) {
  ASSERT_TRUE(saveUserPassword(paths::dataLogFolder(), "Abc1", true));
  TFormPass window(paths::dataLogFolder());
  window.show();
  EXPECT_FALSE(window.BitBtnOK->isEnabled());
  QTest::keyClicks(window.EditPassWord, "abc1");  // wrong case
  // OK is still disabled, and F12 must not get round it: the window stays and the stored password
  // is unchanged.
  QTest::keyClick(window.EditPassWord, Qt::Key_F12);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(stored().user, "Abc1");

  // Without this the next letters would be added to the wrong ones, giving "abc1Abc1", which never
  // matches.
  window.EditPassWord->clear();
  QTest::keyClicks(window.EditPassWord, "Abc1");
  EXPECT_TRUE(window.BitBtnOK->isEnabled());
  EXPECT_EQ(window.EditPassWord->selectedText(), QStringLiteral("Abc1"));
  QTest::keyClick(window.EditPassWord, Qt::Key_Delete);  // replaces the selected text
  QTest::keyClick(window.EditPassWord, Qt::Key_F12);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // An empty new text is a valid choice and means no password.
  EXPECT_EQ(stored().user, "");
  EXPECT_TRUE(stored().askAtStart);
}

TEST_F(PasswordChange, AdministratorPasswordNeedsTheOldOne) {
  ASSERT_TRUE(saveAdminPassword(paths::dataLogFolder(), "Boss9"));
  // A user password is stored as well, to show that it neither unlocks this window nor changes
  // with it.
  ASSERT_TRUE(saveUserPassword(paths::dataLogFolder(), "Abc1", true));
  TFormPassBack window(paths::dataLogFolder());
  window.show();
  EXPECT_EQ(window.LabelMessage->text(), QStringLiteral("관리자의 암호를 변경합니다. 기존 암호는 ?"));
  QTest::keyClicks(window.EditPassWord, "Abc1");  // the user password does not unlock it
  EXPECT_FALSE(window.BitBtnOK->isEnabled());
  window.EditPassWord->clear();
  QTest::keyClicks(window.EditPassWord, "Boss9");
  ASSERT_TRUE(window.BitBtnOK->isEnabled());
  // The matched "Boss9" is selected, so typing replaces it; otherwise "Boss9New7" would be stored.
  QTest::keyClicks(window.EditPassWord, "New7");
  window.BitBtnOK->click();
  EXPECT_EQ(stored().admin, "New7");
  EXPECT_EQ(stored().user, "Abc1");
}

TEST_F(PasswordChange, RefusesTextTheCodePageCannotHold) {
  TFormPass window(paths::dataLogFolder());
  window.show();
  // Set as a whole instead of typed: after "ab" comes one character of four UTF-8 bytes.
  window.EditPassWord->setText(QString::fromUtf8("ab\xF0\x9F\x98\x80"));
  window.BitBtnOK->click();
  EXPECT_TRUE(window.isVisible());
  // One message, the window still open and nothing stored: the text is refused before any saving.
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(stored().user, "");
}
