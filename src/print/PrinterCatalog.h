// The printers this PC can print to, behind one interface so that tests can
// print to a PDF file instead of paper.
#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

class PrinterCatalog {
 public:
  virtual ~PrinterCatalog() = default;
  // Installed printers in the system's order; empty when there are none.
  virtual QStringList printerNames() const = 0;
  virtual QString defaultPrinterName() const = 0;
  // A printer object for a listed name, set to portrait or landscape; null
  // when the printer cannot be used.
  virtual std::unique_ptr<QPrinter> createPrinter(const QString& name, bool landscape) const = 0;
};

// Replaces the catalog (tests install their own); returns the old one.
std::unique_ptr<PrinterCatalog> setPrinterCatalog(std::unique_ptr<PrinterCatalog> catalog);
// The catalog in use: by default the system's printers.
const PrinterCatalog& printerCatalog();
