// A folder listing in the fixed-width form the backup and file windows show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One directory entry. Texts are CP949.
struct aDir {
  std::string Name;      // the file name fitted to 12 bytes (padded or cut)
  int64_t Size = 0;      // bytes (0 for a folder)
  std::string SizeText;  // Size as "#,##0", padded on the left to 11
  std::string Date;      // modification date "YYYY.MM.DD" (local time)
  std::string Time;      // modification time "HH:MM"
  std::string Kind;      // "D" folder, "F" file
};
using aDirectory = std::vector<aDir>;

// Every entry of mask's folder whose name matches mask's last component
// ("*" any run, "?" any one character, ASCII case ignored; "*.*" matches
// every name), in the order the file system lists them, folders included,
// "." and ".." first when the pattern matches them. A missing folder gives
// an empty list.
aDirectory ListDirectory(const std::filesystem::path& mask);
