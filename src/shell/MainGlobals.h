// State the main window owns and other windows read: the operating date and
// the mode flags. All of it lives on the user-interface thread.
#pragma once

#include <QString>
#include <string>

// The business day receptions, the caller-ID log and attendance work on, as
// text "YYYY.MM.DD".
inline std::string OperatingDate;
// Tables of the caller-ID path and the reception desk go through the
// database server.
inline bool ServerMode = false;
// The data folder is a network path ("\\HOST\..."): this PC listens for
// relayed calls and may not run the maintenance windows.
inline bool IsNetworkClient = false;
// Each incoming call is broadcast to the other PCs.
inline bool CallRelayEnabled = false;
// The caller-ID log window may pop up on an incoming call.
inline bool CidPopupEnabled = false;
// The program's title, also the application title.
inline QString ProgramTitle;
