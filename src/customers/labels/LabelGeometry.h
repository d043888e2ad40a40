// Where the labels of a layout stand on the printer page and what is drawn
// in one label, as plain values so that tests need no printer. All
// positions are printer pixels; margins are whole millimetres converted with
// the page's own pixels-per-millimetre.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "customers/labels/LabelLayouts.h"

// The printer page as the page set-up reports it.
struct LabelPage {
  int heightPx = 0;
  int widthPx = 0;
  int heightMM = 0;
  int widthMM = 0;
  int dpiY = 600;  // vertical resolution, for the line heights
};

// Trunc(mm x pixels / millimetres) in exact integer arithmetic, toward zero
// for negative margins. REQUIRES: millimetres != 0 (the printer checks the
// page first).
int mmToPixels(int mm, int pixels, int millimetres);

// The top of every label row and the left of every column.
struct LabelGrid {
  std::vector<int> rowTop;   // Rows entries
  std::vector<int> colLeft;  // Cols entries
};
// The top and left margins count only when above 0; the gaps may be
// negative. The column gap is PCOLMARGIN on sheets lying side by side,
// else COLMARGIN. REQUIRES: a page of more than 0 mm each way.
LabelGrid labelGrid(const PaperData& paper, const LabelPage& page);

// The height of a line in `points` at `dpiY`: the font's pixel height,
// points x dpiY / 72 rounded (10 pt at 600 dpi is 83).
int lineHeight(int points, int dpiY);

// The five texts of one label (CP949).
struct LabelText {
  std::string address1;
  std::string address2;
  std::string company;
  std::string name;
  std::string postcode;
  bool operator==(const LabelText&) const = default;
};

// The office's sender block: three address lines and the telephone number.
using SenderLines = std::array<std::string, 4>;

// One text drawn: its font (name as stored, trimmed) and size, and the top
// left of the line.
struct DrawItem {
  std::string fontName;
  int fontSize = 0;
  int x = 0;
  int y = 0;
  std::string text;
  bool operator==(const DrawItem&) const = default;
};

// The lines of the label whose top left is (x, y), in drawing order: the
// sender block (only on a direct-print layout with SENDOK "Y"), then the
// recipient block; empty texts are listed too, since they still move the
// lines below them.
std::vector<DrawItem> labelDrawList(const PaperData& paper, const LabelPage& page, int x, int y,
                                    const LabelText& label, const SenderLines& sender);
