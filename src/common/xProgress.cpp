// The progress window; see xProgress.h.
#include "common/xProgress.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/ScreenCentre.h"

namespace {
// The gauge is repainted this many times over a whole run at most.
constexpr int kPaintSteps = 200;
}  // namespace

TFormProgress::TFormProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog) {
  setObjectName(QStringLiteral("FormProgress"));
  setWindowTitle(QStringLiteral("처리중입니다"));
  setStyleSheet(QStringLiteral("QDialog { background: yellow; }"));
  frame_ = new QGroupBox;
  gauge_ = new QProgressBar;
  // A 0 to 0 range makes QProgressBar show a busy animation, so the gauge claims no position until
  // SetProgressMax gives it a real end.
  gauge_->setRange(0, 0);
  (new QVBoxLayout(frame_))->addWidget(gauge_);
  (new QVBoxLayout(this))->addWidget(frame_);
  resize(380, 100);
  centreOnScreen(this);
}

QString TFormProgress::progressTitle() const { return frame_->title(); }

void TFormProgress::SetProgressTitle(const QString& text) { frame_->setTitle(text); }

void TFormProgress::SetProgressMax(int max) { gauge_->setRange(0, max); }

// With a maximum of 1000 the span is 5, so going from 4 to 5 repaints and from 5 to 6 does not.
// Maxima below 200 would divide to 0, hence the floor of 1.
void TFormProgress::SetProgressValue(int value) {
  const int span = std::max(1, gauge_->maximum() / kPaintSteps);
  // Must be worked out before setValue, which overwrites the old value compared here.
  const bool newStep = value / span != gauge_->value() / span;
  gauge_->setValue(value);
  if (newStep && isVisible()) repaint();
}
