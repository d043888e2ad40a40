// hbnsx, a program on the office's other xBase engine kept beside the
// repository (../shared/tools): its checks of a table and its writes, for
// the tests that run that engine beside this one.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace otherengine {

// tests/fixtures -> the repository
inline std::filesystem::path repository() {
  return std::filesystem::path(PELMOR_FIXTURES_DIR).parent_path().parent_path();
}

inline std::filesystem::path hbnsxTool() {
  if (const char* set = std::getenv("HBNSX")) return set;
  return repository().parent_path() / "shared" / "tools" / "hbnsx";
}

// What `command` prints (both streams) and its exit code.
inline int run(const std::string& command, std::string* text) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) *text += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// hbnsx's answer on `dbf` with `mode` ("", "write N", "append N"): every
// line, and whether its last line says OK.
struct Answer {
  std::string text;
  bool ok = false;
};

inline Answer runHbnsx(const std::filesystem::path& dbf, const std::string& mode = "") {
  std::string command = "'" + hbnsxTool().string() + "' '" + dbf.string() + "'";
  if (!mode.empty()) command += " " + mode;
  Answer answer;
  const int code = run(command, &answer.text);
  // The last line, "OK ..." when every check passed.
  const size_t end = answer.text.find_last_not_of('\n');
  const size_t start = end == std::string::npos ? 0 : answer.text.rfind('\n', end);
  const std::string last = answer.text.substr(start == std::string::npos ? 0 : start + 1);
  answer.ok = code == 0 && last.rfind("OK ", 0) == 0;
  return answer;
}

// Why hbnsx cannot run here, empty when it can: its answer to a call
// without a table is its usage line.
inline std::string hbnsxMissing() {
  if (!std::filesystem::exists(hbnsxTool())) return "no hbnsx at " + hbnsxTool().string();
  std::string text;
  run("'" + hbnsxTool().string() + "'", &text);
  if (text.rfind("usage: hbnsx", 0) != 0) return "hbnsx does not run here: " + text;
  return {};
}

// hbnsx with `mode` and `n` ("append", 300) started in the background, its
// output to `log`.
class HbnsxRun {
 public:
  HbnsxRun(const std::filesystem::path& dbf, const std::string& mode, int n,
           const std::filesystem::path& log)
      : log_(log) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const std::string tool = hbnsxTool().string(), table = dbf.string(), count = std::to_string(n);
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(table.c_str()),
                    const_cast<char*>(mode.c_str()), const_cast<char*>(count.c_str()), nullptr};
    if (posix_spawn(&pid_, tool.c_str(), &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~HbnsxRun() { (void)finish(); }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
    return pid_ > 0;
  }
  // Waits for it to end; its output.
  std::string finish() {
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = 0;
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

}  // namespace otherengine
