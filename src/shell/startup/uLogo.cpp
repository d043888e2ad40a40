// Splash window; see uLogo.h.
#include "shell/startup/uLogo.h"

#include <QLabel>

#include "common/ScreenCentre.h"
#include "shell/startup/ProductPicture.h"

// Builds the splash from one label that fills the window; the size is fixed before centring, so
// the final size is known.
TFormLogo::TFormLogo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("프로필"));
  setFixedSize(500, 263);
  auto* picture = new QLabel(this);
  picture->setPixmap(productPicture());
  picture->setGeometry(rect());
  centreOnScreen(this);
}
