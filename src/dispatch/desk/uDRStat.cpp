// The progress dialog.
#include "dispatch/desk/uDRStat.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"

namespace {
// Shows progress and takes the cancel request, but does no work itself. The opener drives the
// public gauge and label and reads Cancelled; F12 goes through the button, so key and click share
// one path.
const char* const kStatPositionKey = "DRStat";
}

TFormDRStat::TFormDRStat(QWidget* parent) : PlacedDialog(kStatPositionKey, parent) {
  setWindowTitle(QStringLiteral("해당자료검사"));
  // CustomizeWindowHint turns off the default title bar buttons, leaving the title alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  GaugeData = new QProgressBar;
  LabelMax = new QLabel;
  LabelMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BitBtnCancel = new QPushButton(QStringLiteral("취소[F12]"));
  // Without this, Enter in the dialog could press the button and cancel the work.
  BitBtnCancel->setAutoDefault(false);
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] {
    Cancelled = true;
    hide();
  });
  layout->addWidget(GaugeData);
  layout->addWidget(LabelMax);
  layout->addWidget(BitBtnCancel);
  loadPosition(310, 340);
}

void TFormDRStat::keyPressEvent(QKeyEvent* event) {
  // click() does nothing while the button is disabled.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnCancel->click(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
