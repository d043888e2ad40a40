// The two passwords of a data folder and the start-up flag, kept in plain
// text in the data folder's LOG/SLUSER.INI, section [PASS]: PassWord (the
// user password), PassBack (the administrator password) and PassLogo ("Y":
// ask the user password at start). Read and written at the moment of use, so
// a change on one PC applies at once on every PC sharing the folder.
#pragma once

#include <filesystem>
#include <string>

struct PasswordSettings {
  std::string user;         // empty: none
  std::string admin;        // empty: none
  bool askAtStart = true;   // PassLogo "Y" (the default)
};

// A missing file or key means no password and PassLogo "Y".
PasswordSettings loadPasswords(const std::filesystem::path& dataLogFolder);

// Write PassWord and PassLogo, or PassBack (an empty text removes the
// password). False when the file cannot be written; it is then unchanged.
bool saveUserPassword(const std::filesystem::path& dataLogFolder, const std::string& password,
                      bool askAtStart);
bool saveAdminPassword(const std::filesystem::path& dataLogFolder, const std::string& password);
