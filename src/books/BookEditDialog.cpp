// The frame of the books' modal registers.
#include "books/BookEditDialog.h"

#include <QItemSelectionModel>

#include "books/books/BookGrid.h"
#include "common/grids/RowGrid.h"

// Keeps a grid, its table's cursor and an entry panel in step, with one state deciding which of
// them accepts input. Moving in the grid positions the table and refills the panel; look switches
// between browsing and editing. A register must set panel_, and model_ before makeGrid if it has a
// grid, then call layOut before the first look, which uses the panel and both save buttons
// unchecked.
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
  // The table moves first because showCurrent fills the panel from its current row, which
  // overwrites whatever was typed. The state changes last, so the grid's row handler stays quiet
  // until then.
  positionOnGridRow();
  showCurrent();
  look(books::BookState::Browse);
}

void BookEditDialog::makeGrid() {
  grid_ = makeRowGrid(model_);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    // A row change during an edit must not replace the typed text or move the table off the row
    // being edited.
    if (editing()) return;
    positionOnGridRow();
    showCurrent();
  });
}

void BookEditDialog::refreshGrid() {
  if (xb::Table* table = gridTable(); table && model_) refreshGridOnCursor(*model_, *grid_, *table);
}

void BookEditDialog::showTableRow() {
  refreshGrid();
  showCurrent();
}

void BookEditDialog::browseTableRow() {
  showTableRow();
  look(books::BookState::Browse);
}

void BookEditDialog::positionOnGridRow() {
  // The leading :: reaches the free function; without it the name would find this member, which
  // takes no arguments.
  if (xb::Table* table = gridTable(); table && model_) ::positionOnGridRow(*model_, *grid_, *table);
}

void BookEditDialog::look(books::BookState state) {
  // Set before editing() is asked below, since that reads state_.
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
  // Focus comes after the enabling above because Qt gives none to a disabled widget.
  if (edit && !edits_.empty()) {
    edits_.front()->setFocus();
    edits_.front()->selectAll();
  } else if (grid_) {
    grid_->setFocus();
  }
}

void BookEditDialog::layOut(std::initializer_list<QWidget*> headExtras,
                            std::initializer_list<CommandButton> buttons) {
  auto* head = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  head->addStretch();
  for (QWidget* w : headExtras) head->addWidget(w);
  head->addWidget(StaticTextRec);

  auto* commands = new QHBoxLayout;
  for (const CommandButton& button : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(button.caption));
    b->setToolTip(QString::fromUtf8(button.hint));
    // A click then leaves the focus in the edit or grid that had it.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, button.run);
    commands->addWidget(b);
    commands_.push_back(b);
    // Click and key share the same command, and look disables the button while runCommandKey
    // ignores its key during an edit.
    commandKeys_.push_back({button.key, button.run});
  }
  BitBtnSaveOk = new QPushButton(QStringLiteral("저장[F12]"));
  BitBtnSaveCancel = new QPushButton(QStringLiteral("취소[Esc]"));
  connect(BitBtnSaveOk, &QPushButton::clicked, this, [this] { Save(); });
  connect(BitBtnSaveCancel, &QPushButton::clicked, this, &BookEditDialog::Cancel);
  for (QPushButton* b : {BitBtnSaveOk, BitBtnSaveCancel}) {
    b->setFocusPolicy(Qt::NoFocus);
    commands->addWidget(b);
  }

  gridSlot_ = new QVBoxLayout;
  if (grid_) gridSlot_->addWidget(grid_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(gridSlot_, 1);
  layout->addWidget(panel_);
  layout->addLayout(commands);
}

bool BookEditDialog::runCommandKey(int key) {
  if (editing())
    return runKeyAction({{Qt::Key_F12, [this] { Save(); }}, {Qt::Key_Escape, [this] { Cancel(); }}},
                        key);
  // In a state that is neither editing nor Browse, no key runs anything and the answer is false.
  return state_ == books::BookState::Browse && runKeyAction(commandKeys_, key);
}
