// What the label printer's page set-up decides, without the window: the
// printer and orientation kept in SLDM.INI [DMPRINT], and the page of that
// printer in device pixels and whole millimetres.
#pragma once

#include <QPrinter>
#include <QString>
#include <filesystem>
#include <memory>

#include "customers/labels/LabelGeometry.h"

// Millimetres of `pixels` at `dpi`, rounded to the nearest whole number with
// halves to even, in exact integer arithmetic (2480 px at 300 dpi is 210).
// 0 when dpi is not above 0.
int pixelsToMillimetres(int pixels, int dpi);

class LabelPageSetup {
 public:
  // The settings file is SLDM.INI in `programLog`.
  explicit LabelPageSetup(std::filesystem::path programLog);

  // 1 portrait; any other value landscape (0 from the check box, 2 from
  // the printer's own set-up dialog).
  int Orientation = 1;
  // Position in printerCatalog().printerNames(); -1 the default printer.
  int PrinterIndex = -1;

  // Reads ORIENTATIONS (default 1) and PRINTERINDEX (default -1), then
  // apply(). Creates the LOG folder.
  void load();
  // An index beyond the list becomes -1; reads the chosen printer's page.
  // Without a usable printer the page is 0 x 0.
  void apply();
  // The landscape check box: ticked 0, cleared 1.
  void setLandscape(bool landscape) { Orientation = landscape ? 0 : 1; }
  bool landscape() const { return Orientation != 1; }
  // The printer set-up button first falls back to the default printer, so a
  // cancelled platform dialog leaves that one chosen.
  void resetToDefaultPrinter();
  // The platform dialog's OK: its printer and orientation (2 landscape).
  void takePrinterSetup(const QString& printerName, bool landscape);
  // apply(), then writes both keys; false when the file cannot be written.
  bool save();

  // The chosen printer's name (empty without printers).
  QString printerName() const;
  // A new printer object for the chosen printer and orientation; null when
  // it cannot be used.
  std::unique_ptr<QPrinter> createPrinter() const;
  // A printer was found and its page has a size to convert margins with.
  bool usable() const;
  // What the operator is told when there is no usable printer: labels have
  // no preview, so the way on is choosing a printer.
  static QString noPrinterMessage();
  const LabelPage& page() const { return page_; }
  int dpiX() const { return dpiX_; }

 private:
  std::filesystem::path file_;
  LabelPage page_;
  int dpiX_ = 0;
};
