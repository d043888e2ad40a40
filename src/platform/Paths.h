// Where the program's files live, and the Linux meaning of the Windows
// notions the office's settings use. Everything path-related that differs
// from Windows is decided here and nowhere else.
//
// - Program folder: the executable's folder, or $PELMOR_HOME when set (tests
//   and installs point it elsewhere; a relative one is taken against the
//   working directory). Its LOG folder holds the per-PC
//   settings files.
// - Data folder: the program folder, unless the program folder's
//   LOG/SLUSER.INI names another in [SERVER] ServerName. The text is kept as
//   typed (a Linux path is never upper-cased) and mapped by localPathOf():
//     "\\HOST\SHARE\PATH" (a network client)   -> <net root>/HOST/SHARE/PATH,
//                                                 net root = $PELMOR_NET_ROOT or /mnt
//     "/abs/path" or "X:\abs\path"             -> the local absolute path
//     anything else                            -> relative to the program folder
// - "Given with a drive letter" means a local absolute path; "the program's
//   own drive" means the same filesystem (st_dev) as the program folder.
// - Names inside a folder resolve without regard to ASCII case, because the
//   office's tables mix spellings (IMAGE/Image, sys); a missing name keeps the
//   spelling given, so new files get it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace paths {

std::filesystem::path programFolder();
std::filesystem::path programLogFolder();

// [SERVER] ServerName of the program folder's LOG/SLUSER.INI, trimmed; empty
// when unset (then the program folder is the data folder).
std::string serverNameSetting();

// The data folder as text: ServerName as typed, or the program folder.
// The program reads it once, into its application context, at start;
// windows and services take the folder from the context.
std::string dataFolderText();
// The data folder as a local path, computed afresh at every call.
std::filesystem::path dataFolder();
std::filesystem::path dataLogFolder();

// Mapping rules above, for any folder text.
std::filesystem::path localPathOf(std::string_view folderText);
bool isNetworkPath(std::string_view folderText);
bool givenWithDriveLetter(std::string_view folderText);
// True when folder lies on the same filesystem as the program folder.
bool onProgramDrive(const std::filesystem::path& folder);

// folder joined with a relative name ('\' or '/' separated), each component
// matched without regard to ASCII case against what exists.
std::filesystem::path resolve(const std::filesystem::path& folder, std::string_view relative);
// resolve(programFolder(), relative).
std::filesystem::path programFile(std::string_view relative);

}  // namespace paths
