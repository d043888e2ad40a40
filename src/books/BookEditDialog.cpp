// The frame of the books' modal registers.
#include "books/BookEditDialog.h"

#include "books/books/BookGrid.h"

BookEditDialog::BookEditDialog(QWidget* parent)
    : QDialog(parent),
      StaticTextHead(new QLabel(this)),
      StaticTextRec(new QLabel(QStringLiteral("0 / 0"), this)) {
  StaticTextHead->setObjectName(QStringLiteral("StaticTextHead"));
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
}

QString BookEditDialog::stateCaption() const { return StaticTextHead->text(); }

QString BookEditDialog::positionText() const { return StaticTextRec->text(); }

bool BookEditDialog::editing() const {
  return state_ == books::BookState::Add || state_ == books::BookState::Change;
}

void BookEditDialog::Cancel() {
  if (!editing()) return;
  positionOnGridRow();
  showCurrent();
  look(books::BookState::Browse);
}

void BookEditDialog::refreshGrid() {
  if (xb::Table* table = gridTable(); table && model_) refreshGridOnCursor(*model_, *grid_, *table);
}

void BookEditDialog::positionOnGridRow() {
  if (xb::Table* table = gridTable(); table && model_) ::positionOnGridRow(*model_, *grid_, *table);
}

void BookEditDialog::look(books::BookState state) {
  state_ = state;
  StaticTextHead->setText(QString::fromUtf8(books::caption(state)));
  const bool edit = editing();
  if (tint_) {
    for (TxEdit* e : edits_) tint_(e, edit);
  }
  if (grid_) grid_->setEnabled(!edit);
  for (QPushButton* b : commands_) b->setEnabled(!edit);
  panel_->setEnabled(edit);
  BitBtnSaveOk->setEnabled(edit);
  BitBtnSaveCancel->setEnabled(edit);
  if (edit && !edits_.empty()) {
    edits_.front()->setFocus();
    edits_.front()->selectAll();
  } else if (grid_) {
    grid_->setFocus();
  }
}

void BookEditDialog::addSaveButtons(QHBoxLayout* commands) {
  BitBtnSaveOk = new QPushButton(QStringLiteral("저장[F12]"));
  BitBtnSaveCancel = new QPushButton(QStringLiteral("취소[Esc]"));
  for (QPushButton* b : {BitBtnSaveOk, BitBtnSaveCancel}) {
    b->setFocusPolicy(Qt::NoFocus);
    commands->addWidget(b);
  }
  connect(BitBtnSaveOk, &QPushButton::clicked, this, [this] { Save(); });
  connect(BitBtnSaveCancel, &QPushButton::clicked, this, &BookEditDialog::Cancel);
}

QHBoxLayout* BookEditDialog::headRow(std::initializer_list<QWidget*> right) {
  auto* head = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  head->addStretch();
  for (QWidget* w : right) head->addWidget(w);
  head->addWidget(StaticTextRec);
  return head;
}
