// TFormSLImage, "그림참조": the older picture of a record kept as an
// embedded-object file IMAGE/M<key>.OLE. This system has no object container,
// so the picture inside the file is shown read-only: OK leaves the file as it
// is and F3 (edit the object in its own program) is not offered.
#pragma once

#include <filesystem>

#include "customers/pictures/PictureDialog.h"

class QLabel;

class TFormSLImage : public PictureDialog {
  Q_OBJECT
 public:
  explicit TFormSLImage(AppContext& context, QWidget* parent = nullptr);

  // PictureKey: the trimmed number for a customer, "C" + number for a
  // shop; the file read is IMAGE/M<PictureKey>.OLE.

  bool stretched() const;
  // The path of the object file this window shows.
  std::filesystem::path objectFile() const;

 protected:
  // Reads SLIMAGE.INI [STAT] and the picture; a file that holds no readable
  // picture is told in Korean and the window stays empty.
  void showEvent(QShowEvent* event) override;
  // Saves [STAT] ("S" stretch, "C" clip) and the window position.
  void done(int result) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QLabel* LabelImage;
};
