// Turning the seal picture red on white.
#include "print/SealPicture.h"

// Paints in two colours on a converted copy, leaving the caller's picture as it was.
QImage RedSeal(const QImage& picture) {
  if (picture.isNull()) return {};
  QImage seal = picture.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < seal.height(); ++y) {
    for (int x = 0; x < seal.width(); ++x) {
      QRgb c = seal.pixel(x, y);
      // Red plays no part: (250, 200, 200) turns white, (250, 128, 200) turns red.
      bool light = qBlue(c) > 128 && qGreen(c) > 128;
      seal.setPixel(x, y, light ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
    }
  }
  return seal;
}
