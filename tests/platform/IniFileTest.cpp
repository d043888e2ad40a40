// INI files: case-insensitive names, CP949 on disk, atomic rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SteadyDisk.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

TEST(IniFile, RoundTripsKoreanValuesWithMixedCaseNames) {
  TempDir dir;
  IniFile ini(dir / "LOG" / "SLUSER.INI");  // folder created by the write
  std::string name = cp949::fromUtf8Lossy("서울 택시");
  ASSERT_TRUE(ini.writeString("Server", "ServerName", name));
  ASSERT_TRUE(ini.writeString("PASS", "PassWord", "abc"));
  ASSERT_TRUE(ini.writeInteger("server", "HomePageMode", 1));

  EXPECT_EQ(ini.readString("SERVER", "servername", "x"), name);
  EXPECT_EQ(ini.readInteger("SeRvEr", "HOMEPAGEMODE", 0), 1);
  EXPECT_EQ(ini.readString("pass", "PASSWORD", ""), "abc");
  EXPECT_EQ(ini.readString("PASS", "missing", "dflt"), "dflt");
  EXPECT_EQ(IniFile(dir / "none.ini").readString("A", "B", "d"), "d");

  // One section for both spellings, CRLF line ends, CP949 bytes on disk.
  std::string disk = readFile(dir / "LOG" / "SLUSER.INI");
  EXPECT_EQ(disk, "[Server]\r\nServerName=" + name +
                      "\r\nHomePageMode=1\r\n\r\n[PASS]\r\nPassWord=abc\r\n");
}

mode_t modeOf(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// SLUSER.INI holds passwords: made new it is readable by its owner alone,
// whichever folder it is in; any other INI file is readable by all; a
// rewrite keeps the mode a file has.
TEST(IniFile, AFileOfPasswordsIsMadeOwnerOnly) {
  TempDir dir;
  struct Case {
    const char* file;
    mode_t before;  // 0: no file yet
    mode_t after;
  };
  const Case cases[] = {
      {"LOG/SLUSER.INI", 0, 0600},
      {"DATA/LOG/sluser.ini", 0, 0600},
      {"LOG/SLSETUP.INI", 0, 0644},
      {"KEPT/SLUSER.INI", 0640, 0640},
      {"KEPT/OTHER.INI", 0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path file = dir / c.file;
    if (c.before != 0) {
      writeFile(file, "[A]\r\n");
      std::filesystem::permissions(file, std::filesystem::perms(c.before));
    }
    ASSERT_TRUE(IniFile(file).writeString("SERVER", "LINKPASS", "secret"));
    EXPECT_EQ(modeOf(file), c.after);
  }
}

TEST(IniFile, OverwritesDeletesAndKeepsOtherLines) {
  TempDir dir;
  writeFile(dir / "a.ini", "; comment\r\n[A]\r\nx=1\r\ny = 2 \r\n[B]\r\nz=3\r\n");
  IniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.readString("A", "Y", ""), "2");
  ASSERT_TRUE(ini.writeString("a", "X", "10"));
  ASSERT_TRUE(ini.deleteKey("A", "y"));
  ASSERT_TRUE(ini.writeString("A", "w", "new"));
  EXPECT_EQ(readFile(dir / "a.ini"), "; comment\r\n[A]\r\nX=10\r\nw=new\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(ini.eraseSection("b"));
  EXPECT_FALSE(ini.keyExists("B", "z"));
  EXPECT_EQ(ini.readInteger("A", "w", -1), -1);
}

TEST(IniFile, ManyKeysInOneRewriteAsSingleWritesWouldLeaveThem) {
  TempDir dir;
  writeFile(dir / "a.ini", "; comment\r\n[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n");
  IniFile ini(dir / "a.ini");
  ASSERT_TRUE(
      ini.writeStrings({{"a", "X", "10"}, {"A", "y", "2"}, {"C", "k", ""}, {"b", "z", "4"}}));
  EXPECT_EQ(readFile(dir / "a.ini"),
            "; comment\r\n[A]\r\nX=10\r\ny=2\r\n\r\n[B]\r\nz=4\r\n\r\n[C]\r\nk=\r\n");
}

TEST(IniFile, ConcurrentWritersFromTwoProcessesLoseNoKey) {
  TempDir dir;
  std::filesystem::path file = dir / "LOG" / "SHARED.INI";
  pid_t child = fork();
  if (child == 0) {
    IniFile ini(file);
    for (int i = 0; i < 50; ++i) ini.writeInteger("CHILD", "K" + std::to_string(i), i);
    _exit(0);
  }
  IniFile ini(file);
  for (int i = 0; i < 50; ++i) ini.writeInteger("PARENT", "K" + std::to_string(i), i);
  int status = 0;
  waitpid(child, &status, 0);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ini.readInteger("CHILD", "K" + std::to_string(i), -1), i);
    EXPECT_EQ(ini.readInteger("PARENT", "K" + std::to_string(i), -1), i);
  }
}

// Records the folder-level steps of a save on the suite's disk.
class StepWatch : public SteadyDisk {
 public:
  void renaming(const std::filesystem::path&, const std::filesystem::path& to) override {
    steps.push_back("rename " + to.filename().string());
  }
  void syncingFolder(const std::filesystem::path& folder) override {
    steps.push_back("flush " + folder.filename().string());
  }
  std::vector<std::string> steps;
};

// The name that commits the new text reaches the disk with it, so a power
// cut after a save keeps the old file or the new one.
TEST(IniFile, TheRenameThatCommitsASaveIsFlushedWithItsFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "LOG");
  StepWatch watch;
  xb::setFileLayerWatch(&watch);
  const bool written = IniFile(dir / "LOG" / "SLUSER.INI").writeString("A", "B", "1");
  xb::setFileLayerWatch(&steadyDisk());
  ASSERT_TRUE(written);
  EXPECT_EQ(watch.steps, (std::vector<std::string>{"rename SLUSER.INI", "flush LOG"}));
  EXPECT_EQ(readFile(dir / "LOG" / "SLUSER.INI"), "[A]\r\nB=1\r\n");
}

}  // namespace
