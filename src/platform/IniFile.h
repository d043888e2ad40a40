// INI settings files as the office's PCs share them: [section] and key=value
// lines, CP949 on disk with CRLF line ends, section and key names compared
// without regard to ASCII case.
//
// Every call opens, reads or writes and closes the file, because several
// windows and PCs write the same files. A write is atomic (a temporary file
// renamed over the old one) and is serialised with other writers of the same
// folder by a lock on the folder, so no key written by another process is lost.
// A write creates the file's folder when it is missing.
//
// Names and values are CP949 bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One key to write, for writeStrings().
struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The value of key in section, blanks trimmed at both ends; `def` when the
  // file, the section or the key is missing.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // The value as a decimal integer; `def` when missing or not a number.
  int readInteger(std::string_view section, std::string_view key, int def) const;
  bool keyExists(std::string_view section, std::string_view key) const;
  // Key names of a section in file order.
  std::vector<std::string> sectionKeys(std::string_view section) const;

  // Sets key=value, adding the section or key when missing, keeping every
  // other line as it was. Returns false when the file cannot be written
  // (the old file is then left unchanged).
  bool writeString(std::string_view section, std::string_view key, std::string_view value);
  bool writeInteger(std::string_view section, std::string_view key, int value);
  // Sets many keys, in order, in one rewrite of the file (one lock, one
  // atomic replace), as writeString() sets each. Answers like writeString().
  bool writeStrings(const std::vector<IniEntry>& entries);
  bool deleteKey(std::string_view section, std::string_view key);
  bool eraseSection(std::string_view section);

 private:
  std::filesystem::path path_;
};
