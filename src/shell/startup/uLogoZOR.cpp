// About box; see uLogoZOR.h.
#include "shell/startup/uLogoZOR.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ScreenCentre.h"
#include "shell/startup/ProductPicture.h"

namespace {

const QString kDesignName = QStringLiteral("PELMOR");

}  // namespace

// Only the last suffix is cut: "pelmor.exe" gives "PELMOR" and the design name, while
// "pelmor.new.exe" gives "PELMOR.NEW" and so "Pentavo".
QString aboutProductName(const QString& executablePath) {
  QString base = QFileInfo(executablePath).completeBaseName().toUpper();
  return base == QStringLiteral("PELMOR") ? kDesignName : QStringLiteral("Pentavo");
}

TFormLogoZOR::TFormLogoZOR(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("제작자정보"));
  // Replaces the whole set of window flags, so the box becomes a tool window instead of a plain
  // dialog.
  setWindowFlags(Qt::Tool);
  centreOnScreen(this);
  setFixedSize(730, 287);
  auto* layout = new QHBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(productPicture());
  layout->addWidget(picture);
  auto* right = new QVBoxLayout;
  LabelAPP = new QLabel(aboutProductName(QCoreApplication::applicationFilePath()), this);
  QFont big = LabelAPP->font();
  // The size is relative to the inherited font: from a 9 point application font the name comes out
  // at 17 points.
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  LabelAPP->setFont(big);
  right->addWidget(LabelAPP);
  right->addWidget(new QLabel(QStringLiteral("고객 및 업소,드라이버 관리"), this));
  // The stretch takes the spare height and keeps the button at the bottom.
  right->addStretch();
  auto* ok = new QPushButton(QStringLiteral("확인"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  right->addWidget(ok);
  layout->addLayout(right);
}
