// What a fuzz target asserts about its decoder: a failed check aborts, so
// libFuzzer (and the seed replay) report the input that broke it.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

// A macro for the file and line: clang 14 has no std::source_location.
#define fuzzCheck(ok, what) fuzzCheckAt((ok), (what), __FILE__, __LINE__)

inline void fuzzCheckAt(bool ok, const char* what, const char* file, int line) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

inline std::string_view fuzzBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at the first occurrence of `mark`: the part before it, and
// (when the mark is present) the rest after it in *rest.
inline std::string_view fuzzSplit(std::string_view* input, std::string_view mark) {
  size_t at = input->find(mark);
  std::string_view head = input->substr(0, at);
  *input = at == std::string_view::npos ? std::string_view() : input->substr(at + mark.size());
  return head;
}

// A folder of the target's own for the files it writes, removed at exit.
inline const std::filesystem::path& fuzzFolder() {
  static QTemporaryDir dir;
  static const std::filesystem::path path = dir.path().toStdString();
  return path;
}

// Writes `bytes` as the whole file at `path`.
inline void fuzzWriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
