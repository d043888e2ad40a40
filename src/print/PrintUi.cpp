// The default print windows: the print dialog and the preview window.
#include "print/PrintUi.h"

#include "print/xPageSetUp.h"
#include "print/xPrtBoard.h"

namespace {

class WindowPrintUi : public PrintUi {
 public:
  void runSetup(PageSetupModel& model) override {
    TFormPageSetUp dialog(model);
    dialog.exec();
  }
  void showPreview(const std::filesystem::path& spool, int pages) override {
    TFormPrtBoard board(spool, pages);
    if (board.load()) board.exec();
  }
};

std::unique_ptr<PrintUi>& current() {
  static std::unique_ptr<PrintUi> ui = std::make_unique<WindowPrintUi>();
  return ui;
}

}  // namespace

std::unique_ptr<PrintUi> setPrintUi(std::unique_ptr<PrintUi> ui) {
  std::unique_ptr<PrintUi> old = std::move(current());
  current() = ui ? std::move(ui) : std::make_unique<WindowPrintUi>();
  return old;
}

PrintUi& printUi() { return *current(); }
