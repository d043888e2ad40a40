// Temporary folders and small file helpers for tests.
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

// Gives a test its own folder, binary file helpers and a temporary PELMOR_HOME, each undone by its
// object's destructor where it has one.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pelmor-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable string.
  char* made = ::mkdtemp(tmpl.data());
  path_ = made ? std::filesystem::path(made) : std::filesystem::path(tmpl);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ProgramFolderOverride::ProgramFolderOverride(const std::filesystem::path& folder) {
  if (const char* old = std::getenv("PELMOR_HOME")) {
    // Tells a variable set to empty from an unset one, which the destructor must unset again.
    had_ = true;
    old_ = old;
  }
  setenv("PELMOR_HOME", folder.c_str(), 1);
}

ProgramFolderOverride::~ProgramFolderOverride() {
  if (had_) setenv("PELMOR_HOME", old_.c_str(), 1); else unsetenv("PELMOR_HOME");
}
