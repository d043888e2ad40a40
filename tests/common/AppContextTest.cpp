// The application context: one operating date seen by every holder, folders
// resolved once, the role of the PC from the data folder's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "common/AppContext.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace {

// A window-like holder: keeps the date it last heard of.
struct DateHolder {
  explicit DateHolder(AppContext& context) {
    QObject::connect(&context, &AppContext::operatingDateChanged,
                     [this](const std::string& date) { heard.push_back(date); });
  }
  std::vector<std::string> heard;
};

}  // namespace

TEST(AppContext, EveryHolderSeesOneDateChangeOnce) {
  AppContext context(AppFolders{});
  DateHolder desk(context), log(context);
  context.setOperatingDate("2024.03.05");
  context.setOperatingDate("2024.03.05");  // the same date: nothing to tell
  context.setOperatingDate("2024.03.04");
  const std::vector<std::string> want{"2024.03.05", "2024.03.04"};
  EXPECT_EQ(desk.heard, want);
  EXPECT_EQ(log.heard, want);
  EXPECT_EQ(context.operatingDate(), "2024.03.04");
}

TEST(AppContext, FoldersAreReadOnceAtStart) {
  TempDir home;
  ProgramFolderOverride program(home.path());
  fs::create_directories(home / "DATA");
  IniFile ini(home / "LOG" / "SLUSER.INI");
  ASSERT_TRUE(ini.writeString("SERVER", "ServerName", (home / "DATA").string() + "/"));
  AppContext context(resolveAppFolders());
  // Another setting written later does not move this run's data folder.
  ASSERT_TRUE(ini.writeString("SERVER", "ServerName", "\\\\SRV\\D\\"));
  EXPECT_EQ(context.dataFolder(), home / "DATA");
  EXPECT_EQ(context.dataLogFolder(), home / "DATA" / "LOG");
  EXPECT_EQ(context.programLogFolder(), home / "LOG");
  EXPECT_FALSE(context.role().networkClient);
  EXPECT_TRUE(context.role().packsTablesAtStart);
}

TEST(AppContext, RoleFollowsTheDataFolderText) {
  struct Case {
    const char* text;
    bool client, packs;
  } cases[] = {
      {"\\\\SRV\\D\\DATA\\", true, false},
      {"D:\\DATA\\", false, true},
      {"DATA\\", false, false},
  };
  for (const Case& c : cases) {
    AppFolders folders;
    folders.dataText = c.text;
    AppContext context(folders);
    EXPECT_EQ(context.role().networkClient, c.client) << c.text;
    EXPECT_EQ(context.role().packsTablesAtStart, c.packs) << c.text;
  }
}
