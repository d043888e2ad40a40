// The template editor window.
#include "print/xTemplateEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "common/KeyPreview.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/PrinterFont.h"

// Edits one template file as plain text, with LF lines in the memo and CP949 with CRLF on disk.
// The constructor only builds the window, so the creator has to call load() to fill it. The
// document's modified flag ties the steps together: load() and a successful save() clear it, and
// closeEvent() asks about saving only while it is set.
TFormTemplateEdit::TFormTemplateEdit(std::filesystem::path file, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)) {
  passKeyReleasesToWindow(this);
  setAttribute(Qt::WA_DeleteOnClose);
  // The parameter has already been moved from, so the name must come from the member.
  setWindowTitle(QString::fromStdString(file_.filename().string()));
  auto* root = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(PrinterFont("", 10));
  root->addWidget(Memo1);
  auto* buttons = new QHBoxLayout();
  BitBtnSave = new QPushButton(QStringLiteral("F12 저장"), this);
  BitBtnClose = new QPushButton(QStringLiteral("Esc 닫기"), this);
  buttons->addStretch();
  buttons->addWidget(BitBtnSave);
  buttons->addWidget(BitBtnClose);
  root->addLayout(buttons);
  connect(BitBtnSave, &QPushButton::clicked, this, &TFormTemplateEdit::save);
  connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
  resize(800, 600);
}

bool TFormTemplateEdit::load() {
  std::ifstream in(file_, std::ios::binary);
  std::stringstream bytes;
  // This reads the stream buffer directly, so an empty file sets failbit on bytes, not on in, and
  // still loads as an empty text.
  bytes << in.rdbuf();
  if (!in.is_open() || (!in.good() && !in.eof())) {
    ShowError(QStringLiteral("출력양식을 읽을 수 없습니다: %1")
                  .arg(QString::fromStdString(file_.string())));
    return false;
  }
  QString text = cp949::toQString(bytes.str());
  // save() turns every LF back into CRLF, so a file that had bare LF lines gets CRLF once it is
  // saved.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo1->setPlainText(text);
  Memo1->document()->setModified(false);
  return true;
}

bool TFormTemplateEdit::save() {
  QString text = Memo1->toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  std::string bytes;
  // The whole text is encoded in memory before the file is touched.
  if (!cp949::fromQString(text, &bytes)) {
    ShowError(cp949::unencodableMessage());
    return false;
  }
  if (!writeFileAtomically(file_, bytes)) {
    ShowError(QStringLiteral("출력양식을 저장할 수 없습니다: %1")
                  .arg(QString::fromStdString(file_.string())));
    return false;
  }
  // Reached only after the write succeeded; after a failed save the text still counts as changed.
  Memo1->document()->setModified(false);
  return true;
}

void TFormTemplateEdit::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
  } else if (event->key() == Qt::Key_Escape) {
    close();
  } else {
    QWidget::keyReleaseEvent(event);
  }
}

void TFormTemplateEdit::closeEvent(QCloseEvent* event) {
  // The order of the tests matters: an unchanged text closes without a question, "no" closes and
  // drops the changes, and only "yes" runs save(), whose failure keeps the window.
  if (Memo1->document()->isModified() &&
      AskYesNo(QStringLiteral("변경된 출력양식을 저장하시겠습니까?")) && !save()) {
    event->ignore();
    return;
  }
  event->accept();
}
