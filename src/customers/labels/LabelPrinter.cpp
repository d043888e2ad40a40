// Label pages on the printer canvas.
#include "customers/labels/LabelPrinter.h"

#include <QFontMetrics>

#include "platform/CodePage.h"
#include "print/PrinterFont.h"

LabelPrinter::LabelPrinter(QPrinter& printer, const PaperData& paper, const LabelPage& page,
                           const SenderLines& sender)
    : printer_(printer),
      paper_(paper),
      page_(page),
      sender_(sender),
      grid_(labelGrid(paper, page)) {}

LabelPrinter::~LabelPrinter() {
  if (painter_.isActive()) painter_.end();
}

bool LabelPrinter::begin(QString* error) {
  printer_.setDocName(QStringLiteral("DM"));
  if (!painter_.begin(&printer_)) {
    *error = QStringLiteral("프린터가 인쇄작업을 받지 않아 라벨을 인쇄하지 못했습니다.");
    return false;
  }
  return true;
}

void LabelPrinter::printPage(const LabelCells& cells, bool newPage) {
  ++pageCount_;
  for (size_t i = 0; i < grid_.rowTop.size() && i < cells.size(); ++i) {
    for (size_t j = 0; j < grid_.colLeft.size() && j < cells[i].size(); ++j) {
      for (const DrawItem& item :
           labelDrawList(paper_, page_, grid_.colLeft[j], grid_.rowTop[i], cells[i][j], sender_)) {
        if (item.text.empty()) continue;
        QFont font = PrinterFont(item.fontName, item.fontSize);
        // The size is in the printer's points, whatever the paint device's
        // own resolution: the line heights assume exactly this.
        if (const int px = lineHeight(item.fontSize, page_.dpiY); px > 0) font.setPixelSize(px);
        painter_.setFont(font);
        // drawText places the baseline; the line's top stands at y.
        const int ascent = QFontMetrics(font, &printer_).ascent();
        painter_.drawText(item.x, item.y + ascent, cp949::toQString(item.text));
      }
    }
  }
  if (newPage) printer_.newPage();
}

bool LabelPrinter::end() {
  if (!painter_.isActive()) return false;
  return painter_.end();
}
