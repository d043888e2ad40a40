// Grid coordinates of the printed page.
#include "print/PageGrid.h"

#include <cmath>

// Places grid rows and columns on the page, and rounds by correcting std::round, which takes
// halves away from zero.
int RoundHalfEven(double value) {
  double r = std::round(value);
  // 90.5 rounds to 91, which is odd, and steps back to 90.
  if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0) {
    r -= std::copysign(1.0, value);
  }
  return static_cast<int>(r);
}

int PageGrid::y(double row) const {
  if (maxLines <= 0) return 0;
  return static_cast<int>(std::trunc((row + topMargin - 1) / maxLines * pageHeight));
}

int PageGrid::x(double column) const {
  if (maxChars <= 0) return 0;
  return static_cast<int>(std::trunc((column + leftMargin - 1) / maxChars * pageWidth));
}
