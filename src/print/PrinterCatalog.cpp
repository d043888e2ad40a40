// The system's printers through Qt's printer information.
#include "print/PrinterCatalog.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ReplaceableService.h"

namespace {

// Answers each question from Qt's printer information at the time of the call and keeps no list of
// its own, so a name must be looked up again before a printer is built from it.
class SystemPrinters : public PrinterCatalog {
 public:
  QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
  QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
  std::unique_ptr<QPrinter> createPrinter(const QString& name, bool landscape) const override {
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // A name that matches no installed printer gives a null info.
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    // Set before a painter is opened on the printer, so the first page already has this
    // orientation.
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
  }
};

using Catalog = ReplaceableService<PrinterCatalog, SystemPrinters>;

}  // namespace

std::unique_ptr<PrinterCatalog> setPrinterCatalog(std::unique_ptr<PrinterCatalog> catalog) {
  return Catalog::replace(std::move(catalog));
}

const PrinterCatalog& printerCatalog() { return Catalog::get(); }
