// pelmor-server's settings: its command line over the data folder's
// LOG/SLUSER.INI, and the refusals of a command line it cannot serve.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServerArguments.h"
#include "data/tables/DefaultDataFolder.h"
#include "platform/IniFile.h"
#include "platform/table/served/Protocol.h"

namespace {

// Each test gets its own temporary data folder. The settings written through `ini` land in the
// same LOG/SLUSER.INI that both the argument parser and `readLinkSettings` consult, so one row can
// check the server's view and a PC's view together.
struct ServerArguments : ::testing::Test {
  TempDir folder;
  // Writes one key of the SERVER section. Nothing here creates LOG, and the table test removes it
  // before each row, so the write has to work with the directory missing.
  void ini(const std::string& key, const std::string& value) {
    IniFile(folder / "LOG" / "SLUSER.INI").writeString("SERVER", key, value);
  }
};

// Each row gives the INI keys, the options and the settings expected from the two. Precedence is
// per value: an option beats the folder's key, and a key that is absent or unusable gives way to
// the default.
TEST_F(ServerArguments, CommandLineOverTheFoldersSettingsOverTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> ini;
    std::vector<std::string> options;
    std::string address;
    int port;
    std::string password;
  } cases[] = {
      {"defaults", {}, {}, "0.0.0.0", 8121, "pelmordba"},
      {"the folder's settings",
       {{"LINKPORT", "9000"}, {"LINKPASS", "secret"}},
       {},
       "0.0.0.0",
       9000,
       "secret"},
      {"blank or bad settings",
       {{"LINKPORT", "70000"}, {"LINKPASS", " "}},
       {},
       "0.0.0.0",
       8121,
       "pelmordba"},
      {"options win",
       {{"LINKPORT", "9000"}, {"LINKPASS", "secret"}},
       {"--port", "0", "--password", "other", "--address", "127.0.0.1"},
       "127.0.0.1",
       0,
       "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one folder, so the previous row's settings go first; a row that lists no key
    // must find none.
    std::filesystem::remove_all(folder / "LOG");
    for (const auto& [key, value] : c.ini) ini(key, value);
    std::vector<std::string> args = c.options;
    args.push_back(folder.path().string());
    xb::TableServerSettings s;
    XB_ASSERT_OK(data::parseServerArguments(args, &s));
    EXPECT_EQ(s.folder, folder.path());
    EXPECT_EQ(s.address, c.address);
    // A bad port is treated differently by source: LINKPORT 70000 is above 65535 and quietly
    // becomes 8121, while 65536 given to `--port` is refused in the next test.
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.password, c.password);
    // A PC logs in with what the folder says.
    if (c.options.empty()) {
      // Only rows without options can be compared, since `readLinkSettings` sees the folder alone:
      // for the last row it would still find 9000, not the 0 given as an option.
      EXPECT_EQ(data::readLinkSettings(folder / "LOG").port, c.port);
      EXPECT_EQ(data::readLinkSettings(folder / "LOG").password, c.password);
    }
  }
}

// Among the refusals are no folder, two folders, a folder that does not exist, an unknown option,
// an option without its value, a port past 65535 and a number with trailing text.
TEST_F(ServerArguments, ACommandLineItCannotServeIsRefused) {
  const std::string dir = folder.path().string();
  const std::vector<std::string> cases[] = {
      {},
      {dir, dir},
      {(folder / "missing").string()},
      {"--verbose", dir},
      {dir, "--port"},
      {"--port", "65536", dir},
      {"--port", "81x", dir},
      {"--password", "", dir},
  };
  for (const auto& args : cases) {
    xb::TableServerSettings s;
    const xb::Status status = data::parseServerArguments(args, &s);
    // The code is checked as well as the failure, so a refusal for some other reason does not pass
    // as a bad argument.
    EXPECT_EQ(status.code(), xb::StatusCode::InvalidArgument) << ::testing::PrintToString(args);
    EXPECT_FALSE(status.message().isEmpty());
  }
}

}  // namespace

namespace {

// The three folders take different routes: `first` is prepared whole, `second` is only given a
// password, and `set` already has one that must survive.
TEST(OwnServerPassword, APreparedFolderGetsItsOwnRandomPasswordAndKeepsOneSet) {
  TempDir first, second, set;
  XB_ASSERT_OK(data::makeDefaultDataFolder(first.path()));
  XB_ASSERT_OK(data::giveOwnServerPassword(second / "LOG"));
  IniFile(set / "LOG" / "SLUSER.INI").writeString("SERVER", "LINKPASS", "office");
  XB_ASSERT_OK(data::giveOwnServerPassword(set / "LOG"));
  const std::string a = data::readLinkSettings(first / "LOG").password;
  const std::string b = data::readLinkSettings(second / "LOG").password;
  for (const std::string& p : {a, b}) {
    EXPECT_EQ(p.size(), 24u) << p;
    // Letters and digits alone give 62 choices for each of 24 places, about 10^43 passwords, so
    // two folders getting the same one by chance is no practical risk to the comparison below.
    EXPECT_EQ(p.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos)
        << p;
    EXPECT_NE(p, data::kDefaultServerPassword);
  }
  EXPECT_NE(a, b);
  // Prepared again, a folder keeps the password its PCs already use.
  XB_ASSERT_OK(data::makeDefaultDataFolder(first.path()));
  EXPECT_EQ(data::readLinkSettings(first / "LOG").password, a);
  EXPECT_EQ(data::readLinkSettings(set / "LOG").password, "office");
}

// Masks off the file type bits and keeps the permission bits with setuid, setgid and sticky. If
// `stat` fails, the zeroed struct yields 0, which also fails the callers' comparison with 0600.
mode_t permissionsOf(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

TEST(OwnServerPassword, TheSettingsFileIsReadableByItsOwnerAloneAndHasTheFoldersSalt) {
  struct Case {
    const char* name;
    mode_t before;  // 0: no file yet
    void (*prepare)(const std::filesystem::path& folder);
  };
  const Case cases[] = {
      {"a new folder prepared", 0,
       [](const std::filesystem::path& f) { XB_ASSERT_OK(data::makeDefaultDataFolder(f)); }},
      {"a file others could read given its password", 0644,
       [](const std::filesystem::path& f) {
         XB_ASSERT_OK(data::giveOwnServerPassword(f / "LOG"));
       }},
      {"a file others could write given its salt alone", 0666,
       [](const std::filesystem::path& f) { XB_ASSERT_OK(data::giveOwnLogInSalt(f / "LOG")); }},
  };
  std::vector<std::string> salts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::filesystem::path file = folder / "LOG" / "SLUSER.INI";
    if (c.before != 0) {
      // An unrelated setting makes the file exist beforehand; finding 1234 again at the end shows
      // that tightening the file did not discard its content.
      IniFile(file).writeString("PASS", "PassWord", "1234");
      // Set with `chmod` because the mode of a newly created file depends on the umask, while this
      // one has to be exactly the row's.
      ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
    }
    c.prepare(folder.path());
    EXPECT_EQ(permissionsOf(file), mode_t(0600));
    const data::LinkSettings link = data::readLinkSettings(folder / "LOG");
    EXPECT_EQ(link.salt.size(), xb::served::kLogInSaltBytes);
    salts.push_back(link.salt);
    // A later write of another setting keeps it so, and keeps the salt.
    IniFile(file).writeString("SERVER", "LINKADS", "Y");
    // Checked again after a plain write: a writer that replaced the file with a new one under a
    // usual umask of 022 would bring back 0644.
    EXPECT_EQ(permissionsOf(file), mode_t(0600));
    EXPECT_EQ(data::readLinkSettings(folder / "LOG").salt, link.salt);
    if (c.before != 0) {
      EXPECT_EQ(IniFile(file).readString("PASS", "PassWord", ""), "1234");
    }
  }
  EXPECT_NE(salts[0], salts[1]);
  EXPECT_NE(salts[1], salts[2]);
}

}  // namespace
