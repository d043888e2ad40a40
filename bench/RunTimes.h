// The times of a benchmark's single runs, kept to report the typical and
// the slowest one beside the benchmark's own average.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class RunTimes {
 public:
  // Times one run of `run` and keeps it.
  template <typename Run>
  void time(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                      .count());
  }
  void clear() { ms_.clear(); }
  // Sets the counters "median_ms" and "worst_ms" of `state` (none kept: nothing).
  void report(benchmark::State& state) {
    if (ms_.empty()) return;
    std::sort(ms_.begin(), ms_.end());
    state.counters["median_ms"] = ms_[ms_.size() / 2];
    state.counters["worst_ms"] = ms_.back();
  }

 private:
  std::vector<double> ms_;
};
