// A fresh temporary folder for one test, removed with the object.
#pragma once

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes bytes to a file, creating its folder.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// Points the program folder ($PELMOR_HOME) at a folder for the object's life.
class ProgramFolderOverride {
 public:
  explicit ProgramFolderOverride(const std::filesystem::path& folder);
  ~ProgramFolderOverride();

 private:
  std::string old_;
  bool had_ = false;
};
