// The label printer's printer choice and page.
#include "customers/labels/LabelPageSetup.h"

#include <cstdint>

#include "customers/labels/LabelLayouts.h"
#include "platform/IniFile.h"
#include "print/PrinterCatalog.h"

// Keeps the label printer's choice and orientation and derives from them the page that label
// positions are computed on. load reads both settings, and apply corrects the index, opens the
// printer and measures its page. Loading, saving, resetting and taking over a dialog's choice all
// end in or begin with apply, so page_ and dpiX_ follow the choice. Code that sets Orientation or
// PrinterIndex directly must call apply before it relies on page.
int pixelsToMillimetres(int pixels, int dpi) {
  if (dpi <= 0) return 0;
  // pixels / dpi inches x 25.4 = pixels x 254 / (dpi x 10).
  const int64_t num = static_cast<int64_t>(pixels) * 254;
  const int64_t den = static_cast<int64_t>(dpi) * 10;
  int64_t q = num / den;
  const int64_t twice = 2 * (num % den);
  // Halves go to the even neighbour: at 254 dpi, 25 px is 2.5 mm and gives 2, while 35 px is 3.5
  // mm and gives 4.
  if (twice > den || (twice == den && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

LabelPageSetup::LabelPageSetup(std::filesystem::path programLog)
    : file_(paperSettingsPath(programLog)) {}

void LabelPageSetup::load() {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  const IniFile ini(file_);
  Orientation = ini.readInteger("DMPRINT", "ORIENTATIONS", 1);
  PrinterIndex = ini.readInteger("DMPRINT", "PRINTERINDEX", -1);
  apply();
}

QString LabelPageSetup::printerName() const {
  const QStringList names = printerCatalog().printerNames();
  return PrinterIndex >= 0 && PrinterIndex < names.size() ? names[PrinterIndex]
                                                          : printerCatalog().defaultPrinterName();
}

std::unique_ptr<QPrinter> LabelPageSetup::createPrinter() const {
  const QString name = printerName();
  if (name.isEmpty()) return nullptr;
  return printerCatalog().createPrinter(name, landscape());
}

void LabelPageSetup::apply() {
  // Corrects the member itself, so that save does not store an index the printer list no longer
  // has.
  if (PrinterIndex >= printerCatalog().printerNames().size() || PrinterIndex < -1)
    PrinterIndex = -1;
  // Cleared first, dpiY included, so that a missing printer leaves no measurements of the previous
  // one and usable answers false.
  page_ = LabelPage{0, 0, 0, 0, 0};
  dpiX_ = 0;
  const std::unique_ptr<QPrinter> printer = createPrinter();
  if (!printer) return;
  page_.heightPx = printer->height();
  page_.widthPx = printer->width();
  page_.dpiY = printer->logicalDpiY();
  dpiX_ = printer->logicalDpiX();
  page_.heightMM = pixelsToMillimetres(page_.heightPx, page_.dpiY);
  page_.widthMM = pixelsToMillimetres(page_.widthPx, dpiX_);
}

void LabelPageSetup::resetToDefaultPrinter() {
  PrinterIndex = -1;
  apply();
}

void LabelPageSetup::takePrinterSetup(const QString& printerName, bool landscape) {
  Orientation = landscape ? 2 : 1;
  // indexOf gives -1 for a name not in the list, which here means the default printer.
  PrinterIndex = static_cast<int>(printerCatalog().printerNames().indexOf(printerName));
  apply();
}

bool LabelPageSetup::save() {
  apply();
  IniFile ini(file_);
  const bool orientation = ini.writeInteger("DMPRINT", "ORIENTATIONS", Orientation);
  // The write stands before && so that the printer index is still attempted when the orientation
  // failed.
  return ini.writeInteger("DMPRINT", "PRINTERINDEX", PrinterIndex) && orientation;
}

QString LabelPageSetup::noPrinterMessage() {
  return QStringLiteral(
      "현재 설치되어있는 프린터가 없거나, 설정된 프린터로 인쇄가 불가능합니다\n"
      "설정된 프린터가 네트워크 프린터인 경우 다시 설정하시기 바랍니다.\n\n"
      "라벨 인쇄는 미리보기가 없으므로 [프린터설정] 에서 인쇄할 프린터를 선택하십시오");
}

bool LabelPageSetup::usable() const {
  // The millimetre sizes are the divisors in mmToPixels, so labels must not be laid out while this
  // is false.
  return page_.heightPx > 0 && page_.widthPx > 0 && page_.heightMM > 0 && page_.widthMM > 0 &&
         page_.dpiY > 0;
}
