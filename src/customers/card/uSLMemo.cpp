// The memo editor.
#include "customers/card/uSLMemo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/KeyPreview.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/RowEdit.h"

// Edits a copy of the opener's memo text and writes it to the table row on OK or F12. The opener
// sets the public members first; showEvent() takes text, font and width from them, and SaveMemo()
// accepts only once the row is written.
TFormSLMemo::TFormSLMemo(QWidget* parent) : PlacedDialog("SLMemo", parent) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormSLMemo"));
  setWindowTitle(QStringLiteral(" 메 모 장"));
  MyMemo = new QPlainTextEdit;
  MyMemo->setObjectName(QStringLiteral("MyMemo"));
  auto* ok = new QPushButton(QStringLiteral("확인"));
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &TFormSLMemo::SaveMemo);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(MyMemo);
  all->addLayout(buttons);
  loadPosition(260, 300);
}

void TFormSLMemo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || !SourceMemo) return;
  // The width is the given one, or else the opener's control's, plus 25: 300 gives 325.
  resize((MemoWidth > 0 ? MemoWidth : SourceMemo->width()) + 25, height());
  MyMemo->setFont(SourceMemo->font());
  MyMemo->setPlainText(SourceMemo->toPlainText());
  // The caret goes to the end of the last line, so typing continues the text.
  QTextCursor end(MyMemo->document()->lastBlock());
  end.movePosition(QTextCursor::EndOfBlock);
  MyMemo->setTextCursor(end);
  MyMemo->setFocus();
}

void TFormSLMemo::SaveMemo() {
  if (!MemoTable) return reject();
  std::string text;
  // Text that has no CP949 form is refused before the row is locked, and stays in the editor.
  if (!cp949::fromQString(MyMemo->toPlainText(), &text)) {
    ShowError(cp949::unencodableMessage());
    return;
  }
  xb::RowEdit edit(*MemoTable);  // re-reads the row under its lock
  // Each step runs only if the one before it succeeded, so commit() never follows a failed lock or
  // setMemo().
  xb::Status s = edit.ok() ? MemoTable->setMemo(MemoField, text) : edit.status();
  if (s) s = edit.commit();
  if (!s) {
    ShowError(s.message());
    return;
  }
  accept();
}

void TFormSLMemo::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12)
    SaveMemo();
  else
    QDialog::keyReleaseEvent(event);
}
