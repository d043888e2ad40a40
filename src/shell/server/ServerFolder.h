// The per-PC settings behind the server-folder window: which data folder the
// program works on (program folder's LOG/SLUSER.INI, [SERVER] ServerName)
// and the two shown-and-stored switches HomePageMode and AutoSaveMode.
#pragma once

#include <string>

struct ServerFolderSettings {
  std::string serverName;  // as typed; the program folder when none is set
  bool homePage = false;   // HomePageMode "1"
  bool autoSave = true;    // AutoSaveMode "1" (the default)
};

// The settings as stored; the program folder (with its trailing separator)
// when ServerName is missing or blank.
ServerFolderSettings loadServerFolderSettings();

// The program folder as the window's fill button and the default show it.
std::string programFolderText();

// True when the folder `serverName` names (the program folder when blank)
// holds POSTCODE.DBF, the mark of a data folder of this system.
bool holdsSystemTables(const std::string& serverName);

// Writes the three keys, creating LOG when missing; false when the file
// cannot be written.
bool saveServerFolderSettings(const ServerFolderSettings& settings);
