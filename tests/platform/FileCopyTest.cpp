// Streamed file copies: exact bytes and time, and nothing left on failure.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "TempDir.h"
#include "platform/FileCopy.h"

namespace fs = std::filesystem;

// Runs copyFileBytes on real files in a temporary folder. A success must report progress up to the
// full size, replace an old copy and carry over the file time. A failure must name the file
// concerned and leave no destination behind.
TEST(FileCopy, CopiesEveryByteAndKeepsTheTime) {
  TempDir dir;
  std::string bytes(9 << 20, '\0');
  // The pattern repeats every 768 bytes, which divides no power of two, so neighbouring blocks of
  // such a size cannot be swapped unseen.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 / 3);
  writeFile(dir / "DRH.DBF", bytes);
  auto stamp = fs::last_write_time(dir / "DRH.DBF") - std::chrono::hours(5);
  fs::last_write_time(dir / "DRH.DBF", stamp);
  writeFile(dir / "old/DRH.DBF", "an older, longer copy that must not survive at the end");
  uint64_t last = 0;
  ASSERT_TRUE(
      copyFileBytes(dir / "DRH.DBF", dir / "old/DRH.DBF", [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, bytes.size());
        last = done;
      }));
  EXPECT_EQ(last, bytes.size());
  EXPECT_EQ(readFile(dir / "old/DRH.DBF"), bytes);
  EXPECT_EQ(fs::last_write_time(dir / "old/DRH.DBF"), stamp);
}

TEST(FileCopy, MissingSourceAndFullDiskNameTheFileAndLeaveNoCopy) {
  TempDir dir;
  xb::Status missing = copyFileBytes(dir / "NONE.DBF", dir / "copy.DBF");
  EXPECT_EQ(missing.code(), xb::StatusCode::NotFound);
  EXPECT_TRUE(missing.message().contains(QStringLiteral("NONE.DBF")));
  EXPECT_FALSE(fs::exists(dir / "copy.DBF"));

  writeFile(dir / "BIG.DBF", std::string(1 << 20, 'x'));
  // The lowered limit lasts for the whole process, so a child takes it.
  pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ kills the process; ignored, it lets the write past 100000 bytes fail with
    // an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    xb::Status s = copyFileBytes(dir / "BIG.DBF", dir / "copy.DBF");
    _exit(!s && s.message().contains(QStringLiteral("copy.DBF")) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(dir / "copy.DBF"));
}
