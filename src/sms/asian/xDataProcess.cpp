// The waiting window.
#include "sms/asian/xDataProcess.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/ScreenCentre.h"

namespace {

// The one waiting window of the program: shared by the four windows of
// the TCP service, which never wait at the same time.
QPointer<QDialog>& waiting() {
  static QPointer<QDialog> window;
  return window;
}

}  // namespace

void ShowProgress(int min, int max, const QString& caption, const QString& text) {
  if (waiting()) return;
  auto* window =
      new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window->setObjectName(QStringLiteral("TfmData_Process"));
  window->setWindowTitle(caption);
  auto* label = new QLabel(text, window);
  label->setAlignment(Qt::AlignCenter);
  auto* bar = new QProgressBar(window);
  bar->setRange(min, max);
  bar->setValue(min);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(label);
  layout->addWidget(bar);
  centreOnScreen(window);
  window->show();
  window->repaint();
  waiting() = window;
}

void StepProgress() {
  if (!waiting()) return;
  auto* bar = waiting()->findChild<QProgressBar*>();
  bar->setValue(bar->value() + 1);
}

void HideProgress() {
  if (!waiting()) return;
  delete waiting().data();
  waiting() = nullptr;
}

QWidget* ProgressWindow() { return waiting(); }
