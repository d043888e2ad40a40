// The ground of the two picture windows (the JPEG picture and the older
// object picture of a record): the picture in a scrolled label, fitted to
// the window or at its own size as a tick box says, above a row of buttons.
#pragma once

#include <QDialog>
#include <QImage>
#include <initializer_list>
#include <string>

class AppContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class PictureDialog : public QDialog {
  Q_OBJECT
 public:
  // Set before showing (CP949): whose picture and under which key.
  std::string PictureKey;
  std::string OwnerName;

  bool hasPicture() const { return !image_.isNull(); }

 protected:
  // `pictureName` names the picture's label (null: none); `fitCaption` is
  // the tick box's text.
  PictureDialog(AppContext& context, const QString& title, const char* pictureName,
                const QString& fitCaption, QWidget* parent);

  // Lays the window out: `above` (when not null), the picture, then the
  // tick box and `buttons` in one row on the right.
  void layOut(QWidget* above, std::initializer_list<QPushButton*> buttons);
  void drawPicture();

  AppContext& context_;
  QImage image_;
  QCheckBox* fit_;

 private:
  QScrollArea* scroll_;
  QLabel* picture_;
};
