// The two modal windows of a print run, behind one interface so that a test
// can answer the print dialog and look at the preview without a window.
#pragma once

#include <filesystem>
#include <memory>

class PageSetupModel;

// A preview opened while its spool is still being written: the operator
// reads the first pages while the run writes the rest.
class LivePreview {
 public:
  virtual ~LivePreview() = default;
  // The first `pages` pages of the spool are written whole.
  virtual void pagesWritten(int pages) = 0;
  // True once the operator closed the preview, or it could not be shown
  // (told): the run has no one left to write for.
  virtual bool closed() const = 0;
  // The spool is whole with `pages` pages: shows the count and waits until
  // the operator closes the preview. Nothing when closed().
  virtual void finished(int pages) = 0;
};

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  // Shows the print dialog over a model that has been show()n; returns with
  // the operator's values in model.settings and the output chosen.
  virtual void runSetup(PageSetupModel& model) = 0;
  // Shows the preview of a spool file of `pages` pages until it is closed.
  virtual void showPreview(const std::filesystem::path& spool, int pages) = 0;
  // Shows the first page of a spool still being written, its first page
  // whole; the run goes on and reports to the preview returned. Null when
  // these windows show a preview only once its spool is whole: the run
  // then ends with showPreview().
  virtual std::unique_ptr<LivePreview> showFirstPage(const std::filesystem::path& spool);
};

// Replaces the windows (tests install a script); returns the old ones.
std::unique_ptr<PrintUi> setPrintUi(std::unique_ptr<PrintUi> ui);
// The windows in use: by default TFormPageSetUp and TFormPrtBoard.
PrintUi& printUi();
