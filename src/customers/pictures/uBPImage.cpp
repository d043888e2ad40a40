// The record picture window.
#include "customers/pictures/uBPImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/xModuleText.h"
#include "customers/pictures/PictureFile.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Shows the stored picture of the record named by PictureKey and lets the operator replace or
// delete it. Showing the window loads the fit setting and the file into image_; a picked file goes
// into image_ and sets picked_, and reaches the IMAGE folder only at OK, while a confirmed delete
// removes the stored file at once. PictureKey and OwnerName have to be set before the window is
// shown, because showEvent builds the path and the title from them.
TFormBPImage::TFormBPImage(AppContext& context, QWidget* parent)
    : PictureDialog(context, QStringLiteral("그림정보"), "Image1",
                    QStringLiteral("그림을 창크기에 조정"), parent) {
  setObjectName(QStringLiteral("FormBPImage"));
  auto* open = new QPushButton(QStringLiteral("그림파일 열기[F3]"));
  open->setToolTip(QStringLiteral("사진파일을 불러옵니다"));
  auto* remove = new QPushButton(QStringLiteral("그림파일 삭제[F4]"));
  remove->setToolTip(QStringLiteral("사진파일을 삭제합니다"));
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  connect(open, &QPushButton::clicked, this, &TFormBPImage::OpenFile);
  connect(remove, &QPushButton::clicked, this, &TFormBPImage::DeleteFile);
  connect(ok, &QPushButton::clicked, this, &TFormBPImage::SaveAndClose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layOut(nullptr, {open, remove, ok, cancel});
}

std::filesystem::path TFormBPImage::target() const {
  return picturePath(context_.dataFolder(), TrimStr(PictureKey), ".JPG");
}

bool TFormBPImage::fitToWindow() const { return fit_->isChecked(); }

void TFormBPImage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored.
  // Loading again then would replace a picked but unsaved picture and lengthen the title a second
  // time.
  if (event->spontaneous()) return;
  fit_->setChecked(loadFitToWindow(context_.dataLogFolder(), TrimStr(PictureKey)));
  // The three-value arg() fills the places in one pass, so a "%3" inside an owner's name is not
  // taken for a place. Key "M12" ends the title with "( M12.JPG )".
  setWindowTitle(QStringLiteral("%1 - %2 ( %3.JPG )")
                     .arg(windowTitle(), cp949::toQString(TrimStr(OwnerName)),
                          cp949::toQString(TrimStr(PictureKey))));
  if (std::filesystem::exists(target())) readPicture(target(), &image_);
  drawPicture();
}

void TFormBPImage::PickFile(const std::filesystem::path& file) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A file that does not read as a picture is passed over in silence.
  if (readPicture(file, &image_)) drawPicture();
  // The folder is kept even when the file did not read, so the next F3 opens where the operator
  // last looked.
  savePictureFolder(context_.programLogFolder(), file.parent_path().string());
  QApplication::restoreOverrideCursor();
  picked_ = true;
}

void TFormBPImage::OpenFile() {
  picked_ = false;
  // Until a folder has been saved, the dialog starts in the data folder.
  const std::string folder =
      loadPictureFolder(context_.programLogFolder(), context_.dataFolder().string());
  const QString file =
      QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(folder),
                                   QStringLiteral("*.JPG; *.BMP (*.JPG *.jpg *.BMP *.bmp)"));
  if (file.isEmpty()) return;
  PickFile(file.toStdString());
}

void TFormBPImage::DeleteFile() {
  if (!std::filesystem::exists(target())) return;
  if (!AskYesNo(QStringLiteral("현재 그림(파일)을 삭제하시겠습니까?"))) return;
  std::error_code ec;
  // With an error_code, remove reports failure by its result instead of throwing. The early return
  // leaves the picture and the fit box as they were.
  if (!std::filesystem::remove(target(), ec)) {
    ShowError(QStringLiteral("그림 파일을 삭제하지 못했습니다: %1")
                  .arg(QString::fromStdString(target().string())));
    return;
  }
  // The null image also keeps a later OK from writing anything, since SaveAndClose skips a null
  // image_ even when picked_ is set.
  image_ = QImage();
  fit_->setChecked(false);
  drawPicture();
}

void TFormBPImage::SaveAndClose() {
  if (!picked_) {
    ShowInfo(QStringLiteral("그림 파일이 선택(변경)되지 않았습니다. 확인 요망"));
  } else if (image_.isNull()) {
    // The picked file did not read and there was no picture before.
  } else if (!std::filesystem::exists(target()) ||
             AskYesNo(QStringLiteral("그림자료가 존재합니다. 확인요망\r\r기존 그림을 무시하고 "
                                     "저장하시겠습니까?"))) {
    // The new file is written whole before it replaces the old one.
    if (!writePicture(context_.dataFolder(), TrimStr(PictureKey), image_)) {
      ShowError(QStringLiteral("그림 파일을 저장하지 못했습니다: %1")
                    .arg(QString::fromStdString(target().string())));
    }
  }
  accept();
}

// QDialog's accept and reject both come through here, so the fit setting is saved on Cancel as
// well as on OK.
void TFormBPImage::done(int result) {
  saveFitToWindow(context_.dataLogFolder(), TrimStr(PictureKey), fit_->isChecked());
  QDialog::done(result);
}

void TFormBPImage::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F3, [this] { OpenFile(); }},
                     {Qt::Key_F4, [this] { DeleteFile(); }},
                     {Qt::Key_F12, [this] { SaveAndClose(); }}},
                    event->key()))
    QDialog::keyReleaseEvent(event);
}
