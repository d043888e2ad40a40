// The single-instance guard between processes, and its release after a crash.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TempDir.h"

namespace {

// Points $XDG_RUNTIME_DIR at a folder for the object's life.
class RuntimeFolderOverride {
 public:
  explicit RuntimeFolderOverride(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old, had_ = true;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~RuntimeFolderOverride() {
    if (had_) {
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(SingleInstanceGuard, OneHolderPerNameAndReleasedOnClose) {
  TempDir runtime;
  RuntimeFolderOverride folder(runtime.path());
  auto first = std::make_unique<SingleInstanceGuard>();
  EXPECT_TRUE(first->acquired());
  EXPECT_FALSE(SingleInstanceGuard().acquired());
  EXPECT_TRUE(SingleInstanceGuard("OTHER").acquired());  // names are independent
  first.reset();
  EXPECT_TRUE(SingleInstanceGuard().acquired());
}

// Another user's lock, or a folder that refuses the file, is no copy of
// this user's program: it stops nothing.
TEST(SingleInstanceGuard, ALockFileThatCannotBeMadeStopsNobody) {
  TempDir runtime;
  RuntimeFolderOverride folder(runtime.path());
  std::filesystem::create_directory(runtime / ("TOLBEK-" + std::to_string(::getuid()) + ".lock"));
  SingleInstanceGuard guard;
  EXPECT_FALSE(guard.acquired());
  EXPECT_FALSE(guard.anotherHolds());
  SingleInstanceGuard first("OTHER");
  EXPECT_TRUE(SingleInstanceGuard("OTHER").anotherHolds());
}

TEST(SingleInstanceGuard, AKilledHolderLeavesTheGuardFree) {
  TempDir runtime;
  RuntimeFolderOverride folder(runtime.path());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SingleInstanceGuard guard;
    const char held = guard.acquired() ? '1' : '0';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    for (;;) pause();  // killed by the parent, never cleaned up
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, '1');
  EXPECT_FALSE(SingleInstanceGuard().acquired());

  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(SingleInstanceGuard().acquired());
}

}  // namespace
