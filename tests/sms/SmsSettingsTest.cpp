// SLUSER.INI's text-message sections: defaults, the list-account note
// without a password, the file readable by its owner only.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/IniFile.h"
#include "sms/SmsSettings.h"

namespace {

// Reads and writes the text-message settings in an INI file under a temporary LOG folder. What the
// save methods store comes back through account(), while the service tests write the file by hand
// and read it through asian() and sureM(). The stored account is also checked from outside, by
// opening the INI file directly and looking at its permissions.
TEST(SmsSettings, DefaultsWhenNothingIsStored) {
  TempDir dir;
  sms::SmsSettings settings(dir / "LOG");
  sms::MemberAccount account = settings.account();
  EXPECT_EQ(account.id, "");
  EXPECT_TRUE(account.autoLogin);
  EXPECT_EQ(account.callback, "01");
  EXPECT_EQ(settings.asian().port, 30002);
  EXPECT_EQ(settings.asian().host, "");
  EXPECT_EQ(settings.sureM().url, "");
}

TEST(SmsSettings, WritesTheAccountOwnerOnlyAndNeverCopiesThePassword) {
  TempDir dir;
  sms::SmsSettings settings(dir / "LOG");
  ASSERT_TRUE(settings.saveAccount("office", "secret"));
  ASSERT_TRUE(settings.saveAutoLogin(false));
  ASSERT_TRUE(settings.saveCallback("0212345678"));
  ASSERT_TRUE(settings.noteListAccount("office"));

  sms::MemberAccount account = settings.account();
  EXPECT_EQ(account.id, "office");
  EXPECT_EQ(account.password, "secret");
  EXPECT_FALSE(account.autoLogin);
  EXPECT_EQ(account.callback, "0212345678");

  IniFile ini(settings.userIni());
  EXPECT_TRUE(ini.keyExists("SMSLOG", "office"));
  // The default "?" tells a missing key from an empty value: "" means the account name is noted as
  // a key with nothing, and so no password, beside it.
  EXPECT_EQ(ini.readString("SMSLOG", "office", "?"), "");
  const auto perms = std::filesystem::status(settings.userIni()).permissions();
  using std::filesystem::perms;
  // Masks out the owner's bits; a single read, write or execute bit for group or others would
  // leave a value other than none.
  EXPECT_EQ(perms & (perms::group_all | perms::others_all), perms::none);
}

TEST(SmsSettings, ReadsTheServices) {
  TempDir dir;
  writeFile(dir / "LOG" / "SLUSER.INI",
            "[SMS1]\r\nHost=sms.example\r\nPort=40000\r\n[SMS2]\r\nUrl=http://127.0.0.1:1/api\r\n");
  sms::SmsSettings settings(dir / "LOG");
  EXPECT_EQ(settings.asian().host, "sms.example");
  EXPECT_EQ(settings.asian().port, 40000);
  EXPECT_EQ(settings.sureM().url, "http://127.0.0.1:1/api");
}

}  // namespace
