// The picture windows' common ground.
#include "customers/pictures/PictureDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/KeyPreview.h"
#include "customers/pictures/PictureView.h"

// Builds the picture label, its scroll area and the tick box, and redraws whenever the box is
// toggled. A derived window calls layOut once to place them, puts its picture into image_ and then
// calls drawPicture.
PictureDialog::PictureDialog(AppContext& context, const QString& title, const char* pictureName,
                             const QString& fitCaption, QWidget* parent)
    : QDialog(parent), context_(context) {
  passKeyReleasesToWindow(this);
  setWindowTitle(title);
  picture_ = new QLabel;
  if (pictureName) picture_->setObjectName(QString::fromLatin1(pictureName));
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_ = new QScrollArea;
  scroll_->setWidget(picture_);
  fit_ = new QCheckBox(fitCaption);
  connect(fit_, &QCheckBox::toggled, this, &PictureDialog::drawPicture);
}

// Installing the layout is what gives the scroll area and tick box their parent, so a window that
// skips this would neither show nor delete them.
void PictureDialog::layOut(QWidget* above, std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addWidget(fit_);
  row->addStretch();
  for (QPushButton* b : buttons) {
    // Keeps Enter from pressing a button by accident.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  if (above) all->addWidget(above);
  all->addWidget(scroll_);
  all->addLayout(row);
  resize(640, 480);
}

void PictureDialog::drawPicture() { drawPictureIn(scroll_, picture_, image_, fit_->isChecked()); }
