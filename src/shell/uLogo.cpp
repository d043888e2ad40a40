// Splash window; see uLogo.h.
#include "shell/uLogo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "shell/ProductPicture.h"

// Builds a fixed-size splash window around one picture label and centres it on the primary screen.
TFormLogo::TFormLogo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("프로필"));
  setFixedSize(500, 263);
  auto* picture = new QLabel(this);
  picture->setPixmap(productPicture());
  picture->setGeometry(rect());
  // On a 1920 x 1080 screen at the origin, (959, 539) minus (249, 131) places it at (710, 408).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}
