// The password gate: when it asks, what it accepts, and its prompt typed at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "TempDir.h"
#include "shell/passwords/PasswordSettings.h"
#include "shell/passwords/xPassOk.h"

namespace {

// A data folder (the program folder) with the given [PASS] keys and a
// prompt that records each request and answers from a script.
class PasswordGate : public ::testing::Test {
 protected:
  // The prompt is replaced for the whole process, so the former one is kept for TearDown. The
  // lambda holds this fixture's address and must not stay installed after the test.
  void SetUp() override {
    old_ = setPasswordPrompt([this](const PasswordRequest& r) {
      asked.push_back(r);
      return promptAnswer;
    });
  }
  void TearDown() override { setPasswordPrompt(old_); }
  // An empty argument leaves its key out altogether, so "" in the tests stands for a missing key,
  // not for a key with an empty value.
  void passwords(const std::string& user, const std::string& admin, const std::string& logo) {
    std::string text = "[PASS]\r\n";
    if (!user.empty()) text += "PassWord=" + user + "\r\n";
    if (!admin.empty()) text += "PassBack=" + admin + "\r\n";
    if (!logo.empty()) text += "PassLogo=" + logo + "\r\n";
    writeFile(dir / "LOG" / "SLUSER.INI", text);
  }

  TempDir dir;
  // Built from dir, so it has to be declared after it; it is also destroyed first, while the
  // folder still exists.
  ProgramFolderOverride home{dir.path()};
  std::vector<PasswordRequest> asked;
  // What the scripted prompt answers: true as if the right password was typed, false as if the
  // operator cancelled.
  bool promptAnswer = true;
  PasswordPrompt old_;
};

}  // namespace

// A user request looks at the user password and an administrator request at the administrator's;
// the other one does not matter. Logo "N" silences the question at startup but not later: with
// "u1" and "N" the startup case asks nothing, while the same settings outside startup ask once.
TEST_F(PasswordGate, AsksOnlyWhenTheRequestHasAPassword) {
  struct Case {
    const char* user;
    const char* admin;
    const char* logo;
    bool atStartup, adminMode;
    bool asks;
  } cases[] = {
      {"", "", "", true, false, false},      {"", "", "", false, true, false},
      {"", "boss", "", false, false, false}, {"", "boss", "", false, true, true},
      {"u1", "", "", true, false, true},     {"u1", "", "N", true, false, false},
      {"u1", "", "N", false, false, true},   {"u1", "", "", false, true, false},
  };
  for (const Case& c : cases) {
    passwords(c.user, c.admin, c.logo);
    asked.clear();
    // True in each case, either because nothing had to be asked or because the prompt answered
    // true. The count of requests below tells the two apart.
    EXPECT_TRUE(CheckPassword(dir / "LOG", c.atStartup, c.adminMode)) << c.user << "/" << c.admin;
    // An ASSERT, because asked[0] is read next and must exist.
    ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << c.user << "/" << c.admin << "/" << c.logo;
    if (c.asks) {
      EXPECT_EQ(asked[0].adminMode, c.adminMode);
    }
  }
}

TEST_F(PasswordGate, ACancelledPromptRefuses) {
  // Both passwords are set and the logo key is not "N", so both requests below reach the prompt.
  passwords("u1", "boss", "Y");
  promptAnswer = false;
  EXPECT_FALSE(CheckPassword(dir / "LOG", true, false));
  EXPECT_FALSE(CheckPassword(dir / "LOG", false, true));
}

// The request holds the user password, the administrator password and the administrator flag.
// "Boss9" opens both kinds of request, "Abc1" just the user's, and letter case counts.
TEST(PasswordPromptRule, WhatEachRequestAccepts) {
  PasswordRequest user{"Abc1", "Boss9", false};
  PasswordRequest admin{"Abc1", "Boss9", true};
  PasswordRequest userNoAdmin{"Abc1", "", false};
  EXPECT_TRUE(passwordAccepted(user, "Abc1"));
  EXPECT_TRUE(passwordAccepted(user, "Boss9"));
  EXPECT_FALSE(passwordAccepted(user, "abc1"));
  EXPECT_TRUE(passwordAccepted(admin, "Boss9"));
  EXPECT_FALSE(passwordAccepted(admin, "Abc1"));
  // A missing administrator password must not match an empty text, or an empty edit would pass a
  // user request.
  EXPECT_FALSE(passwordAccepted(userNoAdmin, ""));
}

// No key confirms here: each typed letter is compared at once. After "a" the text is not yet "ab"
// and the window stays; the "b" completes it and closes the window as accepted.
TEST(PasswordPromptWindow, ClosesWithOkTheMomentThePasswordIsTyped) {
  TFormPassOk prompt(PasswordRequest{"ab", "", false});
  prompt.show();
  QTest::keyClicks(prompt.EditPassWord, "a");
  EXPECT_TRUE(prompt.isVisible());
  QTest::keyClicks(prompt.EditPassWord, "b");
  EXPECT_FALSE(prompt.isVisible());
  EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST(PasswordPromptWindow, AdministratorPromptRefusesTheUserPassword) {
  TFormPassOk prompt(PasswordRequest{"ab", "xy", true});
  prompt.show();
  QTest::keyClicks(prompt.EditPassWord, "ab");
  // Typing the user password "ab" would have closed a user prompt at this point; this one waits
  // for "xy".
  EXPECT_TRUE(prompt.isVisible());
  QTest::keyClick(prompt.EditPassWord, Qt::Key_Escape);
  EXPECT_EQ(prompt.result(), QDialog::Rejected);
}

TEST(PasswordPromptWindow, ShowTextBoxUnmasksTheEdit) {
  TFormPassOk prompt(PasswordRequest{"ab", "", false});
  EXPECT_EQ(prompt.EditPassWord->echoMode(), QLineEdit::Password);
  prompt.CheckBoxPass->setChecked(true);
  EXPECT_EQ(prompt.EditPassWord->echoMode(), QLineEdit::Normal);
  prompt.CheckBoxPass->setChecked(false);
  EXPECT_EQ(prompt.EditPassWord->echoMode(), QLineEdit::Password);
}

TEST(PasswordPromptWindow, TypedTextShowsAsAsterisksAlsoAfterShowingIt) {
  // The password is one letter longer than the text typed below, because a full match would close
  // the prompt before the edit could be looked at.
  TFormPassOk prompt(PasswordRequest{"abcd", "", false});
  prompt.show();
  QTest::keyClicks(prompt.EditPassWord, "abc");
  // displayText is what the operator sees, while text would give "abc" even when masked.
  EXPECT_EQ(prompt.EditPassWord->displayText(), QStringLiteral("***"));
  prompt.CheckBoxPass->setChecked(true);
  EXPECT_EQ(prompt.EditPassWord->displayText(), QStringLiteral("abc"));
  prompt.CheckBoxPass->setChecked(false);
  EXPECT_EQ(prompt.EditPassWord->displayText(), QStringLiteral("***"));
}
