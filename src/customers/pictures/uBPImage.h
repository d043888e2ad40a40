// TFormBPImage, "그림정보": the JPEG picture of a record (a customer's map or
// photo, a shop's, the invoices' seal), replaced by a JPEG or BMP file the
// operator picks. Files and settings: PictureFile.
#pragma once

#include <filesystem>

#include "customers/pictures/PictureDialog.h"

class TFormBPImage : public PictureDialog {
  Q_OBJECT
 public:
  explicit TFormBPImage(AppContext& context, QWidget* parent = nullptr);

  // PictureKey: "M" + number for a customer.

  // F3 without the file dialog: shows `file` when it reads as a picture
  // (else the picture stays as it was, without a message) and marks a file
  // as picked either way.
  void PickFile(const std::filesystem::path& file);
  // F3: the file dialog, then PickFile.
  void OpenFile();
  // F4: after the question, deletes the picture file.
  void DeleteFile();
  // F12: saves a picked picture (asking before replacing one) and closes.
  void SaveAndClose();

  bool fitToWindow() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::filesystem::path target() const;

  bool picked_ = false;
};
