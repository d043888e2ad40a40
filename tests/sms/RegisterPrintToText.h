// The selection windows' register prints run into a text file through the
// scripted print window, with no printer installed; the templates stand in
// the data folder's sys.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "PrintFixtures.h"
#include "TempDir.h"
#include "platform/CodePage.h"

class RegisterPrintToText {
 public:
  // `dir` holds the data folder DATA and becomes the working folder.
  explicit RegisterPrintToText(const TempDir& dir) : dir_(dir.path()), working_(dir.path()) {}

  // Writes sys/`name` of the data folder: `text`, lines ended by CR LF.
  void writeTemplate(const char* name, const std::string& text) {
    std::filesystem::create_directories(dir_ / "DATA" / "sys");
    std::ofstream(dir_ / "DATA" / "sys" / name, std::ios::binary) << text;
  }
  // The operator chooses text output for the next print.
  void chooseTextOutput() {
    std::filesystem::remove(out());
    ui_.then(chooseText(out()));
  }
  // What the last print wrote.
  QString printed() const { return cp949::toQString(readFile(out())); }

 private:
  std::filesystem::path out() const { return dir_ / "out.txt"; }

  std::filesystem::path dir_;
  ScriptedPrintUi ui_;
  PrinterCatalogOverride printers_{std::make_unique<NoPrinterCatalog>()};
  WorkingFolder working_;
};
