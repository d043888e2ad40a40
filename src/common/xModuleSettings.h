// Window positions and the small per-PC settings files: SLPOSITION.INI,
// SLFOUND.INI and SLSTRING.INI, each opened, read or written and closed
// within one call (several windows and PCs share them).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

// Places a window when it is created. When the program's LOG folder exists,
// reads the window's section of SLPOSITION.INI: TOP and LEFT (each missing
// one gives its default; a value that is not a number gives 0), and when
// HEIGHT is present and above 0, HEIGHT and WIDTH as the window's size (a
// missing or unusable WIDTH keeps the window's own width). A saved place
// hiding the main window's title, menu or toolbar is not used (openingPlace).
// Without the LOG folder the defaults are used and nothing is created.
// Always answers true.
bool FormPositionLoad(QWidget* window, std::string_view key, int defaultTop, int defaultLeft);
// Stores a window's place when it closes: TOP and LEFT as given when the
// operator moved it (placedByOperator) to a place worth keeping (placeWorthSaving), and for a
// sizeable window that is not maximised also its HEIGHT and WIDTH (a fixed
// window never stores a size; a maximised one keeps the size stored
// before). Creates the LOG folder. Answers false when the file could not be
// written (it is then left as it was).
bool FormPositionSave(QWidget* window, std::string_view key, int top, int left);
// Places `dialog` now as FormPositionLoad does and stores its place as
// FormPositionSave does each time it closes (accepted or not), so that the
// dialog needs no closing code of its own for it.
void keepFormPosition(QDialog* dialog, std::string_view key, int defaultTop, int defaultLeft);
// True for a window whose size the user can change.
bool HasSizeableBorder(const QWidget* window);

// [SET] name of SLFOUND.INI as an integer (0 when missing or not a number),
// in `logFolder`: the caller's choice of the context's data LOG folder or
// the program's. Both create the folder; the save answers false when it
// cannot write.
int FoundSettingLoad(const std::filesystem::path& logFolder, std::string_view name);
bool FoundSettingSave(const std::filesystem::path& logFolder, std::string_view name, int value);

// [section] key of the program's LOG/SLSTRING.INI, read back with its ASCII
// letters upper-cased (def when missing), or written unchanged. Both create
// the LOG folder; the save answers false when it cannot write.
std::string StringSettingLoad(std::string_view section, std::string_view key, std::string_view def);
bool StringSettingSave(std::string_view section, std::string_view key, std::string_view value);
