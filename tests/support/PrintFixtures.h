// Test doubles for print tests: a printer that writes a PDF file, scripted
// print windows, and reading a PDF's words and positions back.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/IniFile.h"
#include "print/PrintUi.h"
#include "print/PrinterCatalog.h"

// Installed printers (by default one, "PDF") that all print A4 at 600 dpi to
// one PDF file, with the whole sheet printable; the first is the default.
class PdfPrinterCatalog : public PrinterCatalog {
 public:
  explicit PdfPrinterCatalog(std::filesystem::path output,
                             QStringList names = {QStringLiteral("PDF")})
      : output_(std::move(output)), names_(std::move(names)) {}
  QStringList printerNames() const override { return names_; }
  QString defaultPrinterName() const override { return names_.value(0); }
  std::unique_ptr<QPrinter> createPrinter(const QString& name, bool landscape) const override;
  // Names of the printers created, in order.
  mutable QStringList created;

 private:
  std::filesystem::path output_;
  QStringList names_;
};

// No printer installed.
class NoPrinterCatalog : public PrinterCatalog {
 public:
  QStringList printerNames() const override { return {}; }
  QString defaultPrinterName() const override { return {}; }
  std::unique_ptr<QPrinter> createPrinter(const QString&, bool) const override { return nullptr; }
};

// Installs a printer catalog for its life.
class PrinterCatalogOverride {
 public:
  explicit PrinterCatalogOverride(std::unique_ptr<PrinterCatalog> catalog)
      : old_(setPrinterCatalog(std::move(catalog))) {}
  ~PrinterCatalogOverride() { setPrinterCatalog(std::move(old_)); }

 private:
  std::unique_ptr<PrinterCatalog> old_;
};

// Answers the print dialog from a script of actions on its model (an empty
// script cancels) and records the previews shown, with the spool's pages.
class ScriptedPrintUi {
 public:
  using Action = std::function<void(PageSetupModel&)>;
  struct Preview {
    int pages;
    std::vector<std::vector<std::string>> lines;  // per page
  };

  ScriptedPrintUi();
  ~ScriptedPrintUi();
  void then(Action action) { setups_->push_back(std::move(action)); }
  const std::vector<Preview>& previews() const { return *previews_; }
  int dialogsShown() const { return *shownCount_; }

 private:
  std::shared_ptr<std::deque<Action>> setups_;
  std::shared_ptr<std::vector<Preview>> previews_;
  std::shared_ptr<int> shownCount_;
  std::unique_ptr<PrintUi> old_;
};

// Script actions.
ScriptedPrintUi::Action choosePreview();
ScriptedPrintUi::Action choosePrinter();
ScriptedPrintUi::Action chooseText(const std::filesystem::path& file);

// Makes a folder the working folder (where REPORT.BAK is written) for the
// object's life.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

struct PdfWord {
  int page;  // 1-based
  double x;  // points from the sheet's left edge
  double y;  // points from the sheet's top edge
  QString text;
};
// The words of a PDF file as pdftotext -bbox reads them (a word drawn at the
// very top may stand a fraction of a point above the sheet).
std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf);
// Converts device pixels at 600 dpi to points.
inline double PixelsToPoints(int pixels) { return pixels * 72.0 / 600.0; }

// CP949 bytes of a UTF-8 literal.
std::string Cp949(const char* utf8);

// The common ground of print tests: a program and data folder of their own
// (also the working folder), scripted message boxes and print windows, no
// printer installed, and the folder's SLPRINT.INI.
class PrintTest : public ::testing::Test {
 protected:
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  ScriptedPrintUi ui;
  PrinterCatalogOverride printers{std::make_unique<NoPrinterCatalog>()};
  IniFile ini{dir / "LOG/SLPRINT.INI"};
  WorkingFolder working{dir.path()};
};
