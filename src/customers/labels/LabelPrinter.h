// Draws label pages on a printer: each cell's lines at the positions of
// LabelGeometry, a line's top standing at its y.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QString>

#include "customers/labels/LabelFill.h"
#include "customers/labels/LabelGeometry.h"
#include "customers/labels/LabelLayouts.h"

class LabelPrinter {
 public:
  // Borrows `printer`, which outlives this object.
  LabelPrinter(QPrinter& printer, const PaperData& paper, const LabelPage& page,
               const SenderLines& sender);
  ~LabelPrinter();  // ends the document when still open

  // Starts the document titled "DM". Fails (false, *error a Korean message)
  // when the printer does not accept the job; nothing is then printed.
  bool begin(QString* error);
  // Draws one page; with `newPage` the next page is started after it.
  void printPage(const LabelCells& cells, bool newPage);
  // Ends the document; false when the job failed on the way.
  bool end();
  int pageCount() const { return pageCount_; }

 private:
  QPrinter& printer_;
  const PaperData& paper_;
  LabelPage page_;
  SenderLines sender_;
  LabelGrid grid_;
  QPainter painter_;
  int pageCount_ = 0;
};
