// The main of a benchmark that draws widgets: an offscreen application
// around the registered benchmarks, so it runs on a machine without a
// display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

// Runs every benchmark the command line selects; the answer is main's.
inline int runWidgetBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
