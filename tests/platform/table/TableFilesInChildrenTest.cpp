// What a child process gets of this process's tables: a child started with
// exec() gets no descriptor of them, and a child made with fork() after a
// table was closed holds none of its open marks, whatever the table did
// before its close (writes, a pack, an index built anew).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "StatusAssertions.h"
#include "TempDir.h"

namespace {

// The descriptors of this process open on a file in `folder`.
std::vector<int> descriptorsIn(const std::filesystem::path& folder) {
  const std::filesystem::path where = std::filesystem::canonical(folder);
  std::vector<int> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && target.parent_path() == where) found.push_back(std::stoi(entry.path().filename()));
  }
  return found;
}

// The lines of this process's memory map that map a file in `folder`.
std::vector<std::string> mappingsIn(const std::filesystem::path& folder) {
  const std::string where = std::filesystem::canonical(folder).string() + "/";
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(where) != std::string::npos) found.push_back(line);
  }
  return found;
}

class TableFilesInChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(indexref::createTagged(path));
    xb::Table t;
    XB_ASSERT_OK(t.open(path));
    for (int i = 0; i < 40; ++i) XB_ASSERT_OK(indexref::writeAtRandom(t, gen));
  }
  TempDir dir;
  std::filesystem::path path = dir / "KEPT.DBF";
  std::mt19937 gen{7};
};

TEST_F(TableFilesInChildren, EveryDescriptorOfAnOpenTableClosesOnExec) {
  xb::Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(indexref::writeAtRandom(t, gen));
  const std::vector<int> open = descriptorsIn(dir.path());
  ASSERT_GE(open.size(), 2u) << "the table and its index";
  for (int fd : open) EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
}

// The table closed after each kind of use; then a child made with fork()
// has it to itself: it opens it exclusively and packs it.
TEST_F(TableFilesInChildren, AForkAfterTheCloseLeavesTheChildTheTableAlone) {
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(path, xb::OpenMode::Exclusive));
    XB_ASSERT_OK(t.pack());
    t.close();
    XB_ASSERT_OK(t.open(path));
    for (int i = 0; i < 20; ++i) XB_ASSERT_OK(indexref::writeAtRandom(t, gen));
    t.setOrder(2);
    XB_ASSERT_OK(t.goBottom());
  }
  EXPECT_EQ(descriptorsIn(dir.path()), std::vector<int>{});
  EXPECT_EQ(mappingsIn(dir.path()), std::vector<std::string>{});

  const pid_t pid = fork();
  if (pid == 0) {
    xb::Table t;
    if (!t.open(path, xb::OpenMode::Exclusive)) _exit(1);
    _exit(t.pack() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused the exclusive open, 2: the pack failed";
}

}  // namespace
