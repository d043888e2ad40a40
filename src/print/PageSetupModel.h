// What the print dialog decides, without the window: the report's saved
// settings, the values a report fixes, the page the chosen printer offers,
// and the output the operator picks.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "print/PrintSettings.h"

// The page of the chosen printer, or the fallback page when there is none.
struct PageMetrics {
  int dpiY = 600;
  int dpiX = 600;
  int pixelsY = 6744;  // printable height in device pixels
  int pixelsX = 4676;
  double linesPerPage = 0;  // pixelsY / dpiY x LPI
  double charsPerLine = 0;  // pixelsX / dpiX x CPI
};

class PageSetupModel {
 public:
  // The report's template is `dataFolder`/sys/<formId>, ".TXT" added to an
  // id without an extension.
  PageSetupModel(std::string formId, const std::filesystem::path& dataFolder);

  // Values the report fixes, set before show(); 0 or false leaves the saved
  // setting free.
  int fixedFontSize = 0;
  int fixedLpi = 0;
  int fixedCpi = 0;
  bool fixedLandscape = false;
  bool fixedTextOnly = false;
  // Range items offered: "ALL" gives 처음부터 and 현재이하, "ONE" adds 현재위치.
  // Without a range choice the range is fixed to 처음부터 ("ALL") or 현재위치.
  void offerRanges(std::string_view rangeList, bool rangeChoice);
  const std::vector<std::string>& rangeItems() const { return rangeItems_; }
  bool rangeFixed() const { return !fixedRange_.empty(); }

  // Reads the saved settings, lets the fixed values win, and computes the
  // printer's page.
  void show();
  // Selects the saved printer and reads its page; with no printer, or one
  // that cannot be used, the fallback page (6744 x 4676 pixels at 600 dpi).
  void computePage();

  // True when a printer is installed and could be set up.
  bool printerUsable() const { return hasPrinter_ && !printerError_; }
  // The message shown when printing or printer set-up is not possible.
  static QString noPrinterMessage();
  // After the printer set-up dialog: the chosen printer and orientation.
  void applyPrinterSetup(const QString& printerName, bool landscape);

  // Output choices. Print falls back to the preview (after telling the
  // operator) when no printer is usable.
  void choosePrint();
  void choosePreview() { kind_ = "SCR"; }
  // The file picked for text output; an empty path (the save dialog was
  // cancelled) or a refusal to replace an existing file shows the dialog
  // again ("LOOP").
  void chooseTextFile(const std::filesystem::path& file);

  // Computes the page again and writes every key of the section; tells the
  // operator when the settings file cannot be written.
  void close();

  const std::string& formId() const { return formId_; }
  PrintSettings settings;
  const PageMetrics& page() const { return page_; }
  const QString& printerName() const { return printerName_; }
  const std::string& kind() const { return kind_; }
  const std::filesystem::path& textFile() const { return textFile_; }
  // <data folder>/sys/<form id>.TXT (the form id alone when it holds ".").
  const std::filesystem::path& templatePath() const { return templatePath_; }
  bool templateExists() const;

 private:
  void usePrinter();
  std::string formId_;
  std::vector<std::string> rangeItems_;
  std::string fixedRange_;
  PageMetrics page_;
  QString printerName_;
  bool hasPrinter_ = false;
  bool printerError_ = false;
  std::string kind_;
  std::filesystem::path textFile_;
  std::filesystem::path templatePath_;
};
