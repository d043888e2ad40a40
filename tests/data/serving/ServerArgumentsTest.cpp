// pelmor-server's settings: its command line over the data folder's
// LOG/SLUSER.INI, and the refusals of a command line it cannot serve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServerArguments.h"
#include "data/tables/DefaultDataFolder.h"
#include "platform/IniFile.h"

namespace {

struct ServerArguments : ::testing::Test {
  TempDir folder;
  void ini(const std::string& key, const std::string& value) {
    IniFile(folder / "LOG" / "SLUSER.INI").writeString("SERVER", key, value);
  }
};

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
      {"the folder's settings", {{"LINKPORT", "9000"}, {"LINKPASS", "secret"}}, {}, "0.0.0.0",
       9000, "secret"},
      {"blank or bad settings", {{"LINKPORT", "70000"}, {"LINKPASS", " "}}, {}, "0.0.0.0", 8121,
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
    std::filesystem::remove_all(folder / "LOG");
    for (const auto& [key, value] : c.ini) ini(key, value);
    std::vector<std::string> args = c.options;
    args.push_back(folder.path().string());
    xb::TableServerSettings s;
    XB_ASSERT_OK(data::parseServerArguments(args, &s));
    EXPECT_EQ(s.folder, folder.path());
    EXPECT_EQ(s.address, c.address);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.password, c.password);
    // A PC logs in with what the folder says.
    if (c.options.empty()) {
      EXPECT_EQ(data::readLinkSettings(folder / "LOG").port, c.port);
      EXPECT_EQ(data::readLinkSettings(folder / "LOG").password, c.password);
    }
  }
}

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
    EXPECT_EQ(status.code(), xb::StatusCode::InvalidArgument) << ::testing::PrintToString(args);
    EXPECT_FALSE(status.message().isEmpty());
  }
}

}  // namespace

namespace {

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

}  // namespace
