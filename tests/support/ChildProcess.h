// Another PC as far as locks go: a body run in a child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Runs `body` (answering an exit code) in a child process and answers its
// exit code, or 128 + the signal that ended it.
template <typename F>
int inChild(F body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another PC holding a lock for the object's life: `take` (answering
// whether it took the lock) runs in a child process, which keeps what it
// took until the object ends: what holds the lock must outlive `take`
// (declare it outside; the child keeps its copy). held() tells whether the
// child took it.
class HeldByChild {
 public:
  template <typename F>
  explicit HeldByChild(F take) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      char c = 0;
      const bool took = take();
      (void)!write(fromChild[1], took ? "l" : "n", 1);
      (void)!read(toChild[0], &c, 1);
      _exit(0);
    }
    release_ = toChild[1];
    char c = 0;
    held_ = read(fromChild[0], &c, 1) == 1 && c == 'l';
    for (int fd : {toChild[0], fromChild[0], fromChild[1]}) close(fd);
  }
  ~HeldByChild() {
    if (pid_ <= 0) return;
    (void)!write(release_, "x", 1);
    close(release_);
    waitpid(pid_, nullptr, 0);
  }
  HeldByChild(const HeldByChild&) = delete;
  HeldByChild& operator=(const HeldByChild&) = delete;
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};
