// The disk of the test programs: their machine never loses its power, so
// the flushes the engine asks for need not wait for the disk (they cost a
// few ms each and the suite asks for many thousands). Every test program
// installs it (qt_gtest_main.cpp); the power-cut tests put their own disk
// in its place while they watch, and this one back after.
#pragma once

#include "platform/table/FileHandle.h"

class SteadyDisk : public xb::FileLayerWatch {
 public:
  void writing(const xb::FileHandle&, uint64_t, std::string_view) override {}
  void truncating(const xb::FileHandle&, uint64_t) override {}
  void syncing(const xb::FileHandle&) override {}
  void made(const std::filesystem::path&) override {}
  void removing(const std::filesystem::path&) override {}
  void renaming(const std::filesystem::path&, const std::filesystem::path&) override {}
  void syncingFolder(const std::filesystem::path&) override {}
};

// The one every test program uses.
inline SteadyDisk& steadyDisk() {
  static SteadyDisk disk;
  return disk;
}
