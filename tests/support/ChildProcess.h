// Another PC as far as locks go: a body run in a child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Runs `body` (answering an exit code) in a child process and answers its
// exit code; 100 when the child did not exit normally.
template <typename F>
int inChild(F body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}
