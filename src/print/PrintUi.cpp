// The default print windows: the print dialog and the preview window.
#include "print/PrintUi.h"

#include "platform/ReplaceableService.h"
#include "print/LiveBoard.h"
#include "print/xPageSetUp.h"
#include "print/xPrtBoard.h"

namespace {

// Opens a real window for each step of a print run; callers reach it through printUi() until
// setPrintUi() puts another implementation in its place.
class WindowPrintUi : public PrintUi {
 public:
  void runSetup(PageSetupModel& model) override {
    TFormPageSetUp dialog(model);
    dialog.exec();
  }
  void showPreview(const std::filesystem::path& spool, int pages) override {
    TFormPrtBoard board(spool, pages);
    // When load() returns false the board is never executed, so the call simply returns.
    if (board.load()) board.exec();
  }
  std::unique_ptr<LivePreview> showFirstPage(const std::filesystem::path& spool) override {
    return std::make_unique<LiveBoard>(spool);
  }
};

using Current = ReplaceableService<PrintUi, WindowPrintUi>;

}  // namespace

// An implementation that does not override this opts out of the live preview by answering null.
std::unique_ptr<LivePreview> PrintUi::showFirstPage(const std::filesystem::path&) {
  return nullptr;
}

std::unique_ptr<PrintUi> setPrintUi(std::unique_ptr<PrintUi> ui) {
  return Current::replace(std::move(ui));
}

PrintUi& printUi() { return Current::get(); }
