// The peak memory of building the closed-trip table's nine tags from
// nothing, at 1M and 5M generated rows (or the counts given after the
// folder), then of adding a tenth tag to that index; each in a child
// process of its own so that the peak (wait4's ru_maxrss) is its alone,
// with its wall and processor time (the table's open included). Prints one
// line per figure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TripTable.h"
#include "platform/table/Table.h"

namespace {

// Runs `tags` onto the table in a child process: its figures, or false
// when it failed.
bool indexInChild(const std::filesystem::path& dbf, const std::vector<xb::TagDef>& tags,
                  const char* what, uint32_t rows) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    xb::Table t;
    if (!t.open(dbf, xb::OpenMode::Exclusive)) _exit(1);
    for (const auto& tag : tags) {
      if (!t.indexTag(tag)) _exit(1);
    }
    t.close();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", what);
    return false;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  std::printf("%s, %u rows: %.3f s wall, %.3f s cpu, peak resident %.1f MB\n", what, rows, wall, cpu,
              double(usage.ru_maxrss) / 1024.0);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "pelmor-build-memory";
  std::vector<uint32_t> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(uint32_t(std::stoul(argv[i])));
  if (counts.empty()) counts = {1000000, 5000000};
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "TMP");
  const auto dbf = folder / "DRH.DBF";
  for (uint32_t rows : counts) {
    triptable::generate(dbf, rows);
    std::filesystem::remove(xb::siblingFile(dbf, "NSX"));
    if (!indexInChild(dbf, triptable::kTags, "build 9 tags", rows) ||
        !indexInChild(dbf, {{"DRH02", "DRH02+DRH04", "", false, false}}, "add a 10th tag", rows)) {
      return 1;
    }
  }
  // A folder given is left with the last table and its index, to look into.
  if (argc < 2) std::filesystem::remove_all(folder);
  return 0;
}
