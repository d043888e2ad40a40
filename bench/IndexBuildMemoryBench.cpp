// The peak memory of building the closed-trip table's nine tags from
// nothing, at 1M and 5M generated rows (or the counts given after the
// folder), each build in a child process of its own so that the peak
// (wait4's ru_maxrss) is the build's alone, with its wall time. Prints one
// line per count.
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
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      xb::Table t;
      if (!t.open(dbf, xb::OpenMode::Exclusive)) _exit(1);
      for (const auto& tag : triptable::kTags) {
        if (!t.indexTag(tag)) _exit(1);
      }
      t.close();
      _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the build failed\n");
      return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("build 9 tags, %u rows: %.3f s wall, peak resident %.1f MB\n", rows, wall,
                double(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
