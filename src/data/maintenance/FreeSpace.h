// Free space for the maintenance runs that write large files into the data
// folder (the restore's unpacked archive, the precise check's copies and
// rebuilt tables), asked through a function the tests can replace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace data {

// Free bytes for new files in a folder (0 when unknown).
using FreeSpace = std::function<uint64_t(const std::filesystem::path& folder)>;

// The file system's own figure.
uint64_t fileSystemFreeSpace(const std::filesystem::path& folder);

}  // namespace data
