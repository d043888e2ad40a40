// A report's print settings as SLPRINT.INI keeps them, one section per form
// id, in the program folder's LOG folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct PrintSettings {
  int copies = 1;        // DUPEPAGE
  int leftMargin = 2;    // LEFTMARGIN, characters
  int leftMise = 0;      // LEFTMISE, device pixels
  int topMargin = 2;     // TOPMARGIN, lines
  int topMise = 0;       // TOPMISE, device pixels
  int bottomMargin = 0;  // BOTTOMMARGIN, lines
  int lpi = 8;
  int cpi = 12;
  int fontSize = 8;
  std::string fontName;   // CP949; "굴림체" unless saved otherwise
  int orientation = 1;    // 1 portrait; 0 or 2 landscape
  int printerIndex = -1;  // position in the printer list; -1 the default printer
  // The printer's name, kept beside its index because the printer list of
  // this platform does not keep its order; empty when never chosen.
  std::string printerName;
  bool loopMenu = false;   // LOOPMENU "Y"
  bool textOnly = false;   // TEXTONLY "Y"
  std::string targetMode;  // TARGETMODE, CP949; "처음부터" unless saved otherwise

  PrintSettings();
  bool landscape() const { return orientation != 1; }
};

// <program folder>/LOG/SLPRINT.INI.
std::filesystem::path PrintSettingsFile();

// The section's settings; defaults for what is missing.
PrintSettings LoadPrintSettings(std::string_view formId);
// Writes every key of the section not holding its value already, in one
// rewrite of the file (none when all do). False when the file cannot be
// written.
bool SavePrintSettings(std::string_view formId, const PrintSettings& settings);
