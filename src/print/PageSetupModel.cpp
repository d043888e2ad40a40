// The print dialog's rules: settings, fixed values, printer page, outputs.
#include "print/PageSetupModel.h"

#include <QPageLayout>
#include <QPrinter>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "print/PrinterCatalog.h"

namespace {

// Settles what a print will use before it runs. The caller sets the fixed values and offers the
// ranges, then show() loads the saved settings, lays the fixed values over them and measures the
// printer's page. The choose methods record the outcome in kind_, and close() saves the settings
// as they then stand, fixed values included. The settings are public, so after a change the page
// figures are current only once computePage() has run.
std::string text(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

}  // namespace

PageSetupModel::PageSetupModel(std::string formId, const std::filesystem::path& dataFolder)
    : formId_(std::move(formId)) {
  std::string name = formId_.find('.') != std::string::npos ? formId_ : formId_ + ".TXT";
  templatePath_ = paths::resolve(dataFolder, "sys\\" + name);
}

// fixedRange_ doubles as the flag: empty means the operator may choose, and show() then keeps the
// saved range.
void PageSetupModel::offerRanges(std::string_view rangeList, bool rangeChoice) {
  bool one = cp949::equalsIgnoreCase(rangeList, "ONE");
  rangeItems_ = {text("처음부터"), text("현재이하")};
  if (one) rangeItems_.push_back(text("현재위치"));
  fixedRange_ = rangeChoice ? std::string() : text(one ? "현재위치" : "처음부터");
}

bool PageSetupModel::templateExists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(templatePath_, ec);
}

void PageSetupModel::show() {
  settings = LoadPrintSettings(formId_);
  if (fixedLpi > 0) settings.lpi = fixedLpi;
  if (fixedCpi > 0) settings.cpi = fixedCpi;
  if (fixedFontSize > 0) settings.fontSize = fixedFontSize;
  if (fixedLandscape) settings.orientation = 0;
  if (fixedTextOnly) settings.textOnly = true;
  if (!fixedRange_.empty()) settings.targetMode = fixedRange_;
  computePage();
}

void PageSetupModel::usePrinter() {
  const PrinterCatalog& catalog = printerCatalog();
  QStringList names = catalog.printerNames();
  hasPrinter_ = !names.isEmpty();
  printerName_.clear();
  if (!hasPrinter_) return;
  // The list of printers can have shrunk since the index was saved; -1 stands for the default
  // printer.
  if (settings.printerIndex < -1 || settings.printerIndex >= names.size()) {
    settings.printerIndex = -1;
  }
  // The name is tried before the index, because an index can point to another printer once the
  // list changes.
  QString saved = cp949::toQString(settings.printerName);
  if (!saved.isEmpty() && names.contains(saved)) {
    settings.printerIndex = names.indexOf(saved);
    printerName_ = saved;
  } else if (settings.printerIndex >= 0) {
    printerName_ = names.at(settings.printerIndex);
    settings.printerName = cp949::fromQStringLossy(printerName_);
  } else {
    printerName_ = catalog.defaultPrinterName();
    // Clearing the name keeps today's default printer from being saved as a choice.
    settings.printerName.clear();
  }
  std::unique_ptr<QPrinter> printer = catalog.createPrinter(printerName_, settings.landscape());
  if (!printer || printer->resolution() <= 0) {
    printerError_ = true;
    return;
  }
  QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
  if (area.height() <= 0 || area.width() <= 0) {
    printerError_ = true;
    return;
  }
  page_.dpiY = page_.dpiX = printer->resolution();
  page_.pixelsY = area.height();
  page_.pixelsX = area.width();
}

void PageSetupModel::computePage() {
  page_ = PageMetrics();
  printerError_ = false;
  usePrinter();
  if (printerError_) page_ = PageMetrics();
  // With the fallback page and 6 LPI this is 6744 / 600 x 6 = 67.44 lines; the fraction is kept.
  page_.linesPerPage = static_cast<double>(page_.pixelsY) / page_.dpiY * settings.lpi;
  page_.charsPerLine = static_cast<double>(page_.pixelsX) / page_.dpiX * settings.cpi;
}

QString PageSetupModel::noPrinterMessage() {
  return QStringLiteral(
      "현재 설치되어있는 프린터가 없거나, 설정된 프린터로 인쇄가 불가능합니다\n"
      "설정된 프린터가 네트워크 프린터인 경우 다시 설정하시기 바랍니다.\n\n"
      "미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요");
}

void PageSetupModel::applyPrinterSetup(const QString& printerName, bool landscape) {
  settings.orientation = landscape ? 2 : 1;
  QStringList names = printerCatalog().printerNames();
  // indexOf gives -1 for a name not in the list, which usePrinter() takes as the default printer.
  settings.printerIndex = static_cast<int>(names.indexOf(printerName));
  settings.printerName = settings.printerIndex >= 0 ? cp949::fromQStringLossy(printerName) : "";
  computePage();
}

void PageSetupModel::choosePrint() {
  if (printerUsable()) {
    kind_ = "PRT";
    return;
  }
  ShowInfo(noPrinterMessage());
  kind_ = "SCR";
}

void PageSetupModel::chooseTextFile(const std::filesystem::path& file) {
  // Set first, so that both early returns below leave the dialog to be shown again.
  kind_ = "LOOP";
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(file, ec) &&
      !AskYesNo(QStringLiteral("%1 파일이 존재합니다. 그래도 저장하시겠습니까?")
                    .arg(QString::fromStdString(file.string())))) {
    return;
  }
  kind_ = "TXT";
  textFile_ = file;
}

void PageSetupModel::close() {
  // Run before saving, since usePrinter() also corrects printerIndex and printerName in the
  // settings.
  computePage();
  if (!SavePrintSettings(formId_, settings)) {
    ShowError(QStringLiteral("인쇄 설정을 저장할 수 없습니다: %1")
                  .arg(QString::fromStdString(PrintSettingsFile().string())));
  }
}
