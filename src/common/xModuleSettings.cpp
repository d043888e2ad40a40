// Window positions and small settings files; see xModuleSettings.h.
#include "common/xModuleSettings.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "common/WindowRules.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

IniFile positionFile() {
  return IniFile(paths::resolve(paths::programLogFolder(), "SLPOSITION.INI"));
}

// The folder, created when missing (a failure shows later as a failed write).
fs::path ensured(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

IniFile foundFile(const fs::path& logFolder) {
  return IniFile(paths::resolve(ensured(logFolder), "SLFOUND.INI"));
}

IniFile stringFile() {
  return IniFile(paths::resolve(ensured(paths::programLogFolder()), "SLSTRING.INI"));
}

// A stored coordinate: the default when the key is missing, else the number
// the text holds (0 for a text that is not one).
int coordinate(const IniFile& ini, std::string_view section, std::string_view key, int def) {
  if (!ini.keyExists(section, key)) return def;
  return StrToIntLoose(ini.readString(section, key, ""));
}

}  // namespace

bool HasSizeableBorder(const QWidget* window) {
  if (window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)) return false;
  return window->minimumSize() != window->maximumSize();
}

bool FormPositionLoad(QWidget* window, std::string_view key, int defaultTop, int defaultLeft) {
  std::optional<QPoint> saved;
  int height = 0, width = 0;
  std::error_code ec;
  if (fs::is_directory(paths::programLogFolder(), ec)) {
    IniFile ini = positionFile();
    if (ini.keyExists(key, "TOP") || ini.keyExists(key, "LEFT"))
      saved = QPoint(coordinate(ini, key, "LEFT", defaultLeft), coordinate(ini, key, "TOP", defaultTop));
    if (ini.keyExists(key, "HEIGHT")) {
      height = coordinate(ini, key, "HEIGHT", 0);
      width = coordinate(ini, key, "WIDTH", 0);
      if (width <= 0) width = window->width();
    }
  }
  const QPoint fallback(defaultLeft, defaultTop);
  const QSize size = height > 0 ? QSize(width, height) : window->size();
  window->move(openingPlace(saved, fallback, size, mainStrip()));
  if (height > 0) window->resize(width, height);
  keepClearOfMainStrip(window, fallback);
  return true;
}

bool FormPositionSave(QWidget* window, std::string_view key, int top, int left) {
  ensured(paths::programLogFolder());
  IniFile ini = positionFile();
  // A window standing where it was placed keeps the place saved before: the
  // screen rule's or the window system's place is not the operator's, nor
  // is one the next start would not use.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const bool chosen = placedByOperator(window) &&
                      (!screen || placeWorthSaving(window->frameGeometry(),
                                                   screen->availableGeometry(), mainStrip()));
  bool ok = !chosen || (ini.writeInteger(key, "TOP", top) && ini.writeInteger(key, "LEFT", left));
  if (ok && HasSizeableBorder(window) && !window->isMaximized()) {
    ok = ini.writeInteger(key, "HEIGHT", window->height()) &&
         ini.writeInteger(key, "WIDTH", window->width());
  }
  return ok;
}

void keepFormPosition(QDialog* dialog, std::string_view key, int defaultTop, int defaultLeft) {
  FormPositionLoad(dialog, key, defaultTop, defaultLeft);
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, key = std::string(key)] {
    (void)FormPositionSave(dialog, key, dialog->y(), dialog->x());
  });
}

int FoundSettingLoad(const fs::path& logFolder, std::string_view name) {
  return foundFile(logFolder).readInteger("SET", name, 0);
}

bool FoundSettingSave(const fs::path& logFolder, std::string_view name, int value) {
  return foundFile(logFolder).writeInteger("SET", name, value);
}

std::string StringSettingLoad(std::string_view section, std::string_view key,
                              std::string_view def) {
  return cp949::upperAscii(stringFile().readString(section, key, def));
}

bool StringSettingSave(std::string_view section, std::string_view key, std::string_view value) {
  return stringFile().writeString(section, key, value);
}
