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
