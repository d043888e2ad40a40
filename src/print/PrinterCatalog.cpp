// The system's printers through Qt's printer information.
#include "print/PrinterCatalog.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class SystemPrinters : public PrinterCatalog {
 public:
  QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
  QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
  std::unique_ptr<QPrinter> createPrinter(const QString& name, bool landscape) const override {
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
  }
};

std::unique_ptr<PrinterCatalog>& current() {
  static std::unique_ptr<PrinterCatalog> catalog = std::make_unique<SystemPrinters>();
  return catalog;
}

}  // namespace

std::unique_ptr<PrinterCatalog> setPrinterCatalog(std::unique_ptr<PrinterCatalog> catalog) {
  std::unique_ptr<PrinterCatalog> old = std::move(current());
  current() = catalog ? std::move(catalog) : std::make_unique<SystemPrinters>();
  return old;
}

const PrinterCatalog& printerCatalog() { return *current(); }
