// Program and data folders and the mapping of Windows folder texts.
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, MapsFolderTexts) {
  TempDir home;
  ProgramFolderOverride program(home.path());
  setenv("PELMOR_NET_ROOT", "/net", 1);
  struct Case { const char* text; fs::path want; bool network; bool drive; } cases[] = {
      {"\\\\SERVER\\TAXI\\DATA\\", "/net/SERVER/TAXI/DATA", true, false},
      {"/srv/pelmor/data/", "/srv/pelmor/data", false, true},
      {"d:\\data\\", "/data", false, true},
      {"DATA", home.path() / "DATA", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paths::localPathOf(c.text), c.want) << c.text;
    EXPECT_EQ(paths::isNetworkPath(c.text), c.network) << c.text;
    EXPECT_EQ(paths::givenWithDriveLetter(c.text), c.drive) << c.text;
  }
  unsetenv("PELMOR_NET_ROOT");
  // Without a settable root a share maps under /mnt.
  EXPECT_EQ(paths::localPathOf("\\\\HOST\\SHARE\\PATH"), fs::path("/mnt/HOST/SHARE/PATH"));
}

TEST(Paths, ProgramDriveMeansTheSameFilesystem) {
  TempDir home;
  ProgramFolderOverride program(home.path());
  fs::create_directories(home / "Data");
  struct Case { fs::path folder; bool want; } cases[] = {
      {home / "Data", true},
      {home / "missing", false},  // cannot be on any drive
      {"/proc", false},           // another filesystem
  };
  for (const auto& c : cases) EXPECT_EQ(paths::onProgramDrive(c.folder), c.want) << c.folder;
}

TEST(Paths, DataFolderComesFromServerNameOrProgramFolder) {
  TempDir home;
  ProgramFolderOverride program(home.path());
  EXPECT_EQ(paths::dataFolder(), home.path());  // no LOG folder

  IniFile ini(home / "LOG" / "SLUSER.INI");
  ASSERT_TRUE(ini.writeString("SERVER", "ServerName", "   "));
  EXPECT_EQ(paths::dataFolder(), home.path());  // blanks only

  fs::path data = home / "Data";
  fs::create_directories(data);
  ASSERT_TRUE(ini.writeString("SERVER", "ServerName", data.string() + "/"));
  EXPECT_EQ(paths::dataFolder(), data);  // never upper-cased
  EXPECT_TRUE(paths::onProgramDrive(paths::dataFolder()));
}

TEST(Paths, ResolvesNamesWithoutRegardToCase) {
  TempDir dir;
  fs::create_directories(dir / "Image");
  writeFile(dir / "Image" / "m1.jpg", "x");
  EXPECT_EQ(paths::resolve(dir.path(), "IMAGE\\M1.JPG"), dir / "Image" / "m1.jpg");
  // A name that does not exist keeps the given spelling, with a separator.
  EXPECT_EQ(paths::resolve(dir.path(), "LOG\\SLUSER.INI"), dir / "LOG" / "SLUSER.INI");
  EXPECT_EQ(paths::resolve(dir.path(), "MONTH/DRMON.DBF"), dir / "MONTH" / "DRMON.DBF");
}

}  // namespace

// A relative $PELMOR_HOME names one folder under the working directory, and
// the data folder built from it is that same folder, not "home/home".
TEST(Paths, RelativeProgramFolderResolvesOnce) {
  TempDir work;
  fs::create_directories(work / "home");
  const fs::path previous = fs::current_path();
  fs::current_path(work.path());
  for (const char* relative : {"home", "home/", "./home"}) {
    ProgramFolderOverride program{fs::path(relative)};
    EXPECT_EQ(paths::programFolder(), work / "home") << relative;
    EXPECT_EQ(paths::dataFolder(), work / "home") << relative;
    EXPECT_EQ(paths::dataLogFolder(), work / "home" / "LOG") << relative;
  }
  fs::current_path(previous);
}
