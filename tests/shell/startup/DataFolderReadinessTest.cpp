// A first start on a folder without tables: the program folder is made as
// scripts/run.sh makes it; a data folder named elsewhere is only told. A
// start on a ready folder keeps its passwords from other users.
#include "shell/startup/DataFolderReadiness.h"

#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* what;
  // Prepares a program folder inside `work` and answers it.
  std::function<fs::path(const TempDir& work)> arrange;
  bool ready;
  bool made;          // the tables are there afterwards
  const char* notice;  // a part of the notice; empty: no notice
};

fs::path namedElsewhere(const fs::path& home, const fs::path& data) {
  fs::create_directories(data);
  EXPECT_TRUE(IniFile(home / "LOG" / "SLUSER.INI").writeString("SERVER", "ServerName", data.string()));
  return home;
}

const Case kCases[] = {
    {"a new program folder is made", [](const TempDir& work) { return work / "home"; },
     true, true, "새 자료 폴더를 준비했습니다"},
    {"a folder with its tables is left alone",
     [](const TempDir& work) {
       writeFile(work / "home" / "drd.dbf", "tables of an office");
       return work / "home";
     },
     true, false, ""},
    {"a share named in SLUSER.INI and not mounted is never made",
     [](const TempDir& work) { return namedElsewhere(work / "home", work / "share"); },
     false, false, "ServerName"},
    {"a folder that cannot be made says so",
     [](const TempDir& work) {
       writeFile(work / "file", "not a folder");
       return work / "file" / "home";
     },
     false, false, "준비하지 못했습니다"},
    {"a settings file holding passwords that others may read is made the owner's alone",
     [](const TempDir& work) {
       writeFile(work / "home" / "drd.dbf", "tables of an office");
       writeFile(work / "home" / "LOG" / "SLUSER.INI", "[SERVER]\r\nLINKPASS=office\r\n");
       fs::permissions(work / "home" / "LOG" / "SLUSER.INI", fs::perms(0644));
       return work / "home";
     },
     true, false, "소유자만 읽도록 고쳤습니다"},
};

TEST(DataFolderReadiness, MakesOnlyTheProgramFolderAndTellsWhereItLooks) {
  for (const Case& c : kCases) {
    TempDir work;
    ProgramFolderOverride program(c.arrange(work));
    const fs::path data = paths::dataFolder();
    writeFile(work / "shipped" / "REPORT.TXT", "template");

    const DataFolderReadiness r = prepareDataFolder(work / "shipped");

    EXPECT_EQ(r.ready, c.ready) << c.what;
    EXPECT_TRUE(r.notice.contains(QString::fromUtf8(c.notice))) << c.what << ": " << r.notice.toStdString();
    EXPECT_EQ(r.notice.isEmpty(), std::string(c.notice).empty()) << c.what;
    EXPECT_EQ(fs::exists(data / "DRD.DBF"), c.made) << c.what;
    EXPECT_EQ(fs::exists(data / "sys" / "REPORT.TXT"), c.made) << c.what;
    // Nobody but its owner reads the passwords of a folder it starts on.
    if (c.ready && fs::exists(data / "LOG" / "SLUSER.INI")) {
      EXPECT_EQ(fs::status(data / "LOG" / "SLUSER.INI").permissions() &
                    (fs::perms::group_all | fs::perms::others_all),
                fs::perms::none)
          << c.what;
    }
    // A folder it cannot start on is named, with the way to prepare one.
    if (!c.ready) {
      EXPECT_TRUE(r.notice.contains(QString::fromStdString(data.string()))) << c.what;
      EXPECT_TRUE(r.notice.contains(QStringLiteral("pelmor-mkdata"))) << c.what;
    }
  }
}

}  // namespace
