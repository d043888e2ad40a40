// The splash window TFormLogo shown while the program starts.
#pragma once

#include <QWidget>

class TFormLogo : public QWidget {
  Q_OBJECT
 public:
  // Borderless, on top, 500 x 263, centred on the screen.
  explicit TFormLogo(QWidget* parent = nullptr);
};
