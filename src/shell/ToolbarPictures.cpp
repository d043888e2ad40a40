// Toolbar pictures drawn with QPainter; see ToolbarPictures.h.
#include "shell/ToolbarPictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <functional>
#include <map>

namespace {

constexpr int kSide = 24;  // the pictures are square; the buttons are 42 high

const QColor kInk(40, 60, 110);
const QColor kPaper(250, 250, 240);
const QColor kAccent(220, 120, 30);

// A page with ruled lines: the day's reception book.
void book(QPainter& p) {
  p.setBrush(kPaper);
  p.drawRect(4, 2, 16, 20);
  for (int y = 7; y <= 17; y += 5) p.drawLine(7, y, 17, y);
}

// Three bars of a chart: the sales figures.
void chart(QPainter& p) {
  p.drawLine(3, 21, 21, 21);
  p.setBrush(kAccent);
  p.drawRect(5, 13, 4, 8);
  p.drawRect(10, 7, 4, 14);
  p.drawRect(15, 10, 4, 11);
}

// Head and shoulders: a customer.
void person(QPainter& p) {
  p.setBrush(kPaper);
  p.drawEllipse(8, 2, 8, 8);
  p.drawChord(3, 11, 18, 20, 0, 180 * 16);
}

// A closed envelope: a text message.
void envelope(QPainter& p, const QRect& r) {
  p.setBrush(kPaper);
  p.drawRect(r);
  p.drawPolyline(QPolygon({r.topLeft(), QPoint(r.center().x(), r.center().y() + 1), r.topRight()}));
}

void customerMessage(QPainter& p) {
  person(p);
  envelope(p, QRect(11, 13, 12, 9));
}

// A building with windows: a partner shop.
void building(QPainter& p) {
  p.setBrush(kPaper);
  p.drawRect(5, 3, 14, 19);
  p.setBrush(kInk);
  for (int y = 6; y <= 14; y += 4)
    for (int x = 8; x <= 14; x += 6) p.drawRect(x, y, 2, 2);
}

// A telephone handset with a number list: the caller-ID log.
void handset(QPainter& p) {
  QPainterPath path;
  path.moveTo(4, 6);
  path.cubicTo(4, 16, 10, 21, 18, 21);
  p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
  p.setPen(QPen(kAccent, 1.5));
  for (int y = 4; y <= 12; y += 4) p.drawLine(12, y, 21, y);
}

void message(QPainter& p) { envelope(p, QRect(2, 5, 20, 14)); }

const std::map<QString, std::function<void(QPainter&)>>& drawings() {
  static const std::map<QString, std::function<void(QPainter&)>> all = {
      {QStringLiteral("SpeedButtonDay"), book},
      {QStringLiteral("SpeedButtonDRRep90"), chart},
      {QStringLiteral("SpeedButtonDRGuest"), person},
      {QStringLiteral("SpeedButtonDRGuestSMS"), customerMessage},
      {QStringLiteral("SpeedButtonCorp"), building},
      {QStringLiteral("SpeedButtonCID"), handset},
      {QStringLiteral("SpeedButtonSMSCall"), message},
  };
  return all;
}

}  // namespace

QIcon toolbarPicture(const QString& buttonName) {
  auto it = drawings().find(buttonName);
  if (it == drawings().end()) return QIcon();
  QPixmap picture(kSide, kSide);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kInk, 1.2));
  it->second(painter);
  painter.end();
  return QIcon(picture);
}
