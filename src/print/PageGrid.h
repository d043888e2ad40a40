// The character grid laid over a printed page: rows and columns of a report
// to device pixels, and the rounding the page figures use.
#pragma once

// Halves go to the even neighbour (89.5 -> 90, 90.5 -> 90).
int RoundHalfEven(double value);

struct PageGrid {
  int topMargin = 2;      // lines above row 1
  int leftMargin = 2;     // characters left of column 1
  int maxLines = 90;      // lines per page
  int maxChars = 94;      // characters per line
  int pageHeight = 6744;  // printable page in device pixels
  int pageWidth = 4676;

  // Device y of a row: (row + topMargin - 1) / maxLines x pageHeight,
  // truncated toward zero; 0 when the page has no lines.
  int y(double row) const;
  // Device x of a column, alike with leftMargin, maxChars and pageWidth.
  int x(double column) const;
};
