// Label positions and the lines of one label.
#include "customers/labels/LabelGeometry.h"

#include <cstdint>
#include <cstdlib>

#include "common/xModuleText.h"

namespace {

// Turns a layout's millimetre margins and the printer page into pixel positions, and one label's
// texts into positioned lines. Every margin is read as text by paperMm and scaled by mmToPixels,
// which divides by the page's millimetre size, so a page without a size must be ruled out first.
// labelGrid gives the top of each row and the left of each column; such a corner is the x and y
// that labelDrawList starts from. There a LabelPen records lines while the function moves it down
// and to the right. Nothing is kept between calls.
int paperMm(const std::string& text) { return StrToIntLoose(text); }

// Trunc((i - 1) x gap + (i - 1) x extent / count), the fraction kept exact.
int labelCellOffset(int index, int gap, int extent, int count) {
  // The index counts from 0, so it is already the "i - 1" of the formula; 64 bits keep the
  // products from overflowing int.
  const int64_t steps = index;
  // One division at the end keeps rounding from piling up: index 2, gap 10, extent 1001, count 3
  // gives 2062 / 3 = 687, where a cell height cut to 333 first would give 686. A count of 0 never
  // gets here, since labelGrid's loops then do not run.
  return static_cast<int>((steps * gap * count + steps * extent) / count);
}

// Draws lines at (x, y) and remembers the height of the font last set; the
// caller moves x and y between lines.
struct LabelPen {
  const LabelPage& page;
  int x;
  int y;
  int height = 0;  // of the font last set
  std::vector<DrawItem> items;

  void draw(const std::string& fontName, const std::string& fontSize, const std::string& text) {
    const int size = StrToIntLoose(fontSize);
    height = lineHeight(size, page.dpiY);
    std::string name = fontName;
    // Only spaces are trimmed. A blank name is caught first, because substr would throw when
    // started at npos.
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? ""
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
    items.push_back({name, size, x, y, text});
  }
};

}  // namespace

int mmToPixels(int mm, int pixels, int millimetres) {
  // 10 mm on a page of 7016 px and 297 mm is 70160 / 297 = 236; -10 mm gives -236.
  return static_cast<int>(static_cast<int64_t>(mm) * pixels / millimetres);
}

LabelGrid labelGrid(const PaperData& paper, const LabelPage& page) {
  const int top = paperMm(paper.TOPMARGIN) > 0
                      ? mmToPixels(paperMm(paper.TOPMARGIN), page.heightPx, page.heightMM)
                      : 0;
  const int left = paperMm(paper.LEFTMARGIN) > 0
                       ? mmToPixels(paperMm(paper.LEFTMARGIN), page.widthPx, page.widthMM)
                       : 0;
  const int rowGap = mmToPixels(paperMm(paper.ROWMARGIN), page.heightPx, page.heightMM);
  // On sheets side by side COLMARGIN is left to labelDrawList, which shifts the recipient block by
  // it.
  const int colGap = mmToPixels(paperMm(paper.sheetsAcross() ? paper.PCOLMARGIN : paper.COLMARGIN),
                                page.widthPx, page.widthMM);
  LabelGrid grid;
  const int rows = paper.rows(), cols = paper.cols();
  for (int i = 0; i < rows; ++i)
    grid.rowTop.push_back(top + labelCellOffset(i, rowGap, page.heightPx, rows));
  for (int j = 0; j < cols; ++j)
    grid.colLeft.push_back(left + labelCellOffset(j, colGap, page.widthPx, cols));
  return grid;
}

int lineHeight(int points, int dpiY) {
  // Rounded half away from zero, as the printer's font height is.
  const int64_t scaled = static_cast<int64_t>(points) * dpiY;
  // Adding half the divisor before dividing does the rounding: 10 pt at 600 dpi is (12000 + 72) /
  // 144 = 83. A negative size gives the same positive height.
  return static_cast<int>(std::llabs((scaled * 2 + (scaled < 0 ? -72 : 72)) / 144));
}

std::vector<DrawItem> labelDrawList(const PaperData& p, const LabelPage& page, int x, int y,
                                    const LabelText& label, const SenderLines& sender) {
  const int lineGap = mmToPixels(paperMm(p.CROWMARGIN), page.heightPx, page.heightMM);
  // In a label with a sender block, COLMARGIN and ROWMARGIN set the recipient block off from the
  // sender: to the right and down.
  const int senderShift = mmToPixels(paperMm(p.COLMARGIN), page.widthPx, page.widthMM);
  const int senderGap = mmToPixels(paperMm(p.ROWMARGIN), page.heightPx, page.heightMM);
  const int nameIndent = mmToPixels(paperMm(p.NAMECOLMARGIN), page.widthPx, page.widthMM);
  const int postIndent = mmToPixels(paperMm(p.POSTCOLMARGIN), page.widthPx, page.widthMM);

  LabelPen pen{page, x, y};
  if (p.directPrint() && p.SENDOK == "Y") {
    pen.draw(p.FONTNAMEF1, p.FONTSIZEF1, sender[0]);
    pen.y += pen.height + lineGap;
    pen.draw(p.FONTNAMEF2, p.FONTSIZEF2, sender[1]);
    pen.y += pen.height + lineGap;
    pen.draw(p.FONTNAMEF3, p.FONTSIZEF3, sender[2]);
    pen.y += pen.height + lineGap;
    // The blank line has the height of the third sender font, as draw has not yet set the fourth.
    pen.y += pen.height;  // an empty line before the telephone
    pen.draw(p.FONTNAMEF4, p.FONTSIZEF4, sender[3]);
    pen.y += pen.height + lineGap + senderGap;
    pen.x += senderShift;
  }
  pen.draw(p.FONTNAMET1, p.FONTSIZET1, label.address1);
  pen.y += pen.height + lineGap;
  pen.draw(p.FONTNAMET2, p.FONTSIZET2, label.address2);
  if (p.COMPOK == "Y") {
    pen.y += pen.height + lineGap;
    // Indents add up down the label. With a name indent of 20 and a postcode indent of 30, the
    // company stands at x + 20, the name at x + 40 and the postcode at x + 70; without the company
    // line the last two stand at x + 20 and x + 50.
    pen.x += nameIndent;
    pen.draw(p.FONTNAMET3, p.FONTSIZET3, label.company);
  }
  pen.y += pen.height + lineGap;
  pen.x += nameIndent;
  pen.draw(p.FONTNAMET3, p.FONTSIZET3, label.name);
  pen.y += pen.height + lineGap + pen.height;  // an empty line before the postcode
  pen.x += postIndent;
  pen.draw(p.FONTNAMET4, p.FONTSIZET4, label.postcode);
  return pen.items;
}
