// The two modal windows of a print run, behind one interface so that a test
// can answer the print dialog and look at the preview without a window.
#pragma once

#include <filesystem>
#include <memory>

class PageSetupModel;

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  // Shows the print dialog over a model that has been show()n; returns with
  // the operator's values in model.settings and the output chosen.
  virtual void runSetup(PageSetupModel& model) = 0;
  // Shows the preview of a spool file of `pages` pages until it is closed.
  virtual void showPreview(const std::filesystem::path& spool, int pages) = 0;
};

// Replaces the windows (tests install a script); returns the old ones.
std::unique_ptr<PrintUi> setPrintUi(std::unique_ptr<PrintUi> ui);
// The windows in use: by default TFormPageSetUp and TFormPrtBoard.
PrintUi& printUi();
