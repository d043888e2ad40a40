// Draws the product picture; see ProductPicture.h.
#include "shell/startup/ProductPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

// Paints a 500 x 263 pixmap in memory, background first and two centred lines of text over it.
QPixmap productPicture() {
  QPixmap picture(500, 263);
  QPainter p(&picture);
  QLinearGradient sky(0, 0, 0, 263);
  sky.setColorAt(0, QColor(0x1f, 0x3b, 0x73));
  sky.setColorAt(1, QColor(0x4a, 0x90, 0xc8));
  // The gradient must cover the whole picture, because a new QPixmap starts with undefined pixels.
  p.fillRect(picture.rect(), sky);
  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("NanumGothic"), 28, QFont::Bold));
  p.drawText(QRect(0, 60, 500, 60), Qt::AlignCenter, QStringLiteral("PELMOR"));
  p.setFont(QFont(QStringLiteral("NanumGothic"), 14));
  p.drawText(QRect(0, 130, 500, 40), Qt::AlignCenter, QStringLiteral("콜택시/콜밴 고객관리"));
  return picture;
}
