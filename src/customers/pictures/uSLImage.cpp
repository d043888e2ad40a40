// The older picture window.
#include "customers/pictures/uSLImage.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/pictures/OlePicture.h"
#include "customers/pictures/PictureFile.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace {
// Shows, without changing it, the picture held in a record's object file, and remembers for each
// key whether it is stretched. This path is shared by showEvent, which reads the key's [STAT]
// entry before loading and drawing the picture, and done, which writes the entry back. PictureKey
// and OwnerName have to be set before the window is shown. OK and Cancel save the same things and
// differ only in the dialog's result.
std::filesystem::path settingsFile(const AppContext& context) {
  return paths::resolve(context.dataFolder(), "IMAGE/SLIMAGE.INI");
}
}  // namespace

TFormSLImage::TFormSLImage(AppContext& context, QWidget* parent)
    : PictureDialog(context, QStringLiteral("그림참조"), nullptr,
                    QStringLiteral("화면크기에 맞게 조정"), parent) {
  setObjectName(QStringLiteral("FormSLImage"));
  // The label stays empty until showEvent, as the constructor is given neither the owner nor the
  // key.
  LabelImage = new QLabel;
  LabelImage->setObjectName(QStringLiteral("LabelImage"));
  // The object cannot be opened in its editing program here.
  auto* edit = new QPushButton(QStringLiteral("편집[F3]"));
  edit->setObjectName(QStringLiteral("BitBtnEdit"));
  edit->setToolTip(QStringLiteral("그림판으로 편집합니다."));
  edit->setEnabled(false);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layOut(LabelImage, {edit, ok, cancel});
}

// The "M" is added here, so key "12" gives M12.OLE and a shop's "C12" gives MC12.OLE.
std::filesystem::path TFormSLImage::objectFile() const {
  return picturePath(context_.dataFolder(), "M" + TrimStr(PictureKey), ".OLE");
}

bool TFormSLImage::stretched() const { return fit_->isChecked(); }

void TFormSLImage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without this, restoring a minimised window would load the saved position and fit setting
  // again, over what the operator has changed since.
  if (event->spontaneous()) return;
  FormPositionLoad(this, "SLImage", 84, 100);
  // The default is "S", so a key with no entry starts stretched; a stored value other than "S"
  // clears the box.
  fit_->setChecked(IniFile(settingsFile(context_)).readString("STAT", TrimStr(PictureKey), "S") ==
                   "S");
  LabelImage->setText(
      QStringLiteral("%1 ( %2 )")
          .arg(cp949::toQString(TrimStr(OwnerName)), cp949::toQString(TrimStr(PictureKey))));
  if (std::filesystem::exists(objectFile())) {
    // Both failures only tell the operator and go on to drawPicture, so the window still opens.
    switch (readOlePicture(objectFile(), &image_)) {
      case OlePictureRead::Read:
        break;
      case OlePictureRead::Unreadable:
        ShowError(QStringLiteral("그림 파일이 손상되어 읽을 수 없습니다: %1")
                      .arg(QString::fromStdString(objectFile().string())));
        break;
      case OlePictureRead::NoPicture:
        ShowInfo(QStringLiteral("그림 파일에 이 프로그램에서 볼 수 있는 그림(BMP, JPEG)이 "
                                "없습니다: %1")
                     .arg(QString::fromStdString(objectFile().string())));
        break;
    }
  }
  drawPicture();
}

void TFormSLImage::done(int result) {
  // The picture is only shown here; the object file is never rewritten.
  std::error_code ec;
  // The folder may not exist yet when the settings are first written. A failure lands in ec
  // instead of throwing, and the result of the write is dropped, so neither keeps the window from
  // closing.
  std::filesystem::create_directories(settingsFile(context_).parent_path(), ec);
  (void)IniFile(settingsFile(context_))
      .writeString("STAT", TrimStr(PictureKey), fit_->isChecked() ? "S" : "C");
  FormPositionSave(this, "SLImage", y(), x());
  QDialog::done(result);
}

void TFormSLImage::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}}, event->key()))
    QDialog::keyReleaseEvent(event);
}
