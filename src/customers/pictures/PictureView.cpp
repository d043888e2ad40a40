// Drawing a record's picture in a scrolled label.
#include "customers/pictures/PictureView.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

void drawPictureIn(QScrollArea* scroll, QLabel* label, const QImage& image, bool fit) {
  scroll->setWidgetResizable(fit);
  label->setScaledContents(fit);
  label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  if (!fit) label->adjustSize();
}
