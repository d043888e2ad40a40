// Reading and writing SLPRINT.INI.
#include "print/PrintSettings.h"

#include <string>
#include <variant>
#include <vector>

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// The keys of a section in the order they are written, each with its field.
using Field =
    std::variant<int PrintSettings::*, std::string PrintSettings::*, bool PrintSettings::*>;
struct Key {
  const char* name;
  Field field;
};
const Key kKeys[] = {
    {"DUPEPAGE", &PrintSettings::copies},
    {"LEFTMARGIN", &PrintSettings::leftMargin},
    {"LEFTMISE", &PrintSettings::leftMise},
    {"TOPMARGIN", &PrintSettings::topMargin},
    {"TOPMISE", &PrintSettings::topMise},
    {"BOTTOMMARGIN", &PrintSettings::bottomMargin},
    {"LPI", &PrintSettings::lpi},
    {"CPI", &PrintSettings::cpi},
    {"FONTSIZE", &PrintSettings::fontSize},
    {"FONTNAME", &PrintSettings::fontName},
    {"ORIENTATIONS", &PrintSettings::orientation},
    {"PRINTERINDEX", &PrintSettings::printerIndex},
    {"PRINTERNAME", &PrintSettings::printerName},
    {"LOOPMENU", &PrintSettings::loopMenu},
    {"TEXTONLY", &PrintSettings::textOnly},
    {"TARGETMODE", &PrintSettings::targetMode},
};

}  // namespace

PrintSettings::PrintSettings()
    : fontName(cp949::fromUtf8Lossy("굴림체")), targetMode(cp949::fromUtf8Lossy("처음부터")) {}

std::filesystem::path PrintSettingsFile() {
  return paths::resolve(paths::programLogFolder(), "SLPRINT.INI");
}

PrintSettings LoadPrintSettings(std::string_view formId) {
  IniFile ini(PrintSettingsFile());
  PrintSettings s;
  for (const Key& key : kKeys) {
    if (auto* i = std::get_if<int PrintSettings::*>(&key.field)) {
      s.*(*i) = ini.readInteger(formId, key.name, s.*(*i));
    } else if (auto* t = std::get_if<std::string PrintSettings::*>(&key.field)) {
      s.*(*t) = ini.readString(formId, key.name, s.*(*t));
    } else {
      bool PrintSettings::*flag = std::get<bool PrintSettings::*>(key.field);
      s.*flag = ini.readString(formId, key.name, "N") == "Y";
    }
  }
  return s;
}

bool SavePrintSettings(std::string_view formId, const PrintSettings& s) {
  // Every print closes the dialog: a rewrite per key, each made durable on
  // its own, cost a print a dozen waits for the disk. Keys holding their
  // value already are left alone; the others go in one rewrite.
  IniFile ini(PrintSettingsFile());
  std::vector<IniEntry> changed;
  for (const Key& key : kKeys) {
    std::string value;
    if (auto* i = std::get_if<int PrintSettings::*>(&key.field)) {
      value = std::to_string(s.*(*i));
    } else if (auto* t = std::get_if<std::string PrintSettings::*>(&key.field)) {
      value = s.*(*t);
    } else {
      value = s.*std::get<bool PrintSettings::*>(key.field) ? "Y" : "N";
    }
    if (!ini.keyExists(formId, key.name) || ini.readString(formId, key.name, "") != value)
      changed.push_back({std::string(formId), key.name, std::move(value)});
  }
  return changed.empty() || ini.writeStrings(changed);
}
