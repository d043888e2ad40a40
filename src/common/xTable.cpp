// The code-list picker and its window; see xTable.h.
#include "common/xTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/grids/HighlightModel.h"
#include "common/KeyPreview.h"
#include "common/grids/RowGrid.h"
#include "common/ScreenCentre.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// Shows a code list as a grid with a search box and two text fields, and hands the chosen text
// back to the caller. TxTable opens the table and runs the window modally; the window works on
// that table through the CodeList. The window is either browsing or editing, and editing_ decides
// what buttons, keys and row changes do. The table has one current record shared by all of them,
// so a method moves it with goTo before reading values from the list.
constexpr int kSearchBytes = 30;

// The SEQ column is the record number itself, at least two wide: 7 gives " 7", 123 stays "123".
QString seqText(std::string_view, const xb::Table& row) {
  return cp949::toQString(PadLeft(std::to_string(row.recNo()), 2, ' '));
}

std::vector<TableColumn> pickerColumns(const CodeListColumns& columns) {
  std::vector<TableColumn> out{{"", QStringLiteral("SEQ"), 4, WidthUnit::Characters,
                                Qt::AlignRight | Qt::AlignVCenter, seqText},
                               {columns.first, QStringLiteral("내용"), 30}};
  if (columns.twoColumns()) out.push_back({columns.second, QStringLiteral("구분"), 8});
  return out;
}

// A field the table lacks gives 0 instead of indexing the layout with a negative number.
int listFieldWidth(const xb::Table& table, const std::string& field) {
  const int index = table.fieldIndex(field);
  return index < 0 ? 0 : table.layout()[index].width;
}

// Read-only grey in browse state, white and editable while editing.
void setDataEditable(TxEdit* edit, bool on) {
  edit->setReadOnly(!on);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0));
  edit->setPalette(palette);
}

// Without focus, a click leaves the cursor in the field being typed in; without autoDefault, Enter
// does not press a button by itself.
QPushButton* pickerButton(const QString& text) {
  auto* b = new QPushButton(text);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TxTable::TxTable(AppContext& context, TableOpener openCodeLists)
    : context_(context), open_(std::move(openCodeLists)) {}

// Value and Value2 are overwritten on cancel too, so only the result tells whether a choice was
// made. When the table cannot be opened they keep their earlier contents. The table is declared
// first because the list and the window refer to it until they are destroyed.
bool TxTable::Execute(std::string_view field, QWidget* owner) {
  xb::Table table;
  if (xb::Status s = open_(table, context_.dataFolder()); !s) {
    ShowError(s.message());
    return false;
  }
  (void)table.goTop();
  CodeList list(table, field);
  TFormTable window(list, MultiSelect, owner);
  window.setWindowTitle(codeListCaption(field));
  const bool ok = window.exec() == QDialog::Accepted;
  Value = window.answer();
  Value2 = window.answer2();
  return ok;
}

TFormTable::TFormTable(CodeList& list, bool multiSelect, QWidget* parent)
    : QDialog(parent), list_(list), multiSelect_(multiSelect) {
  setObjectName(QStringLiteral("FormTable"));
  setWindowTitle(QStringLiteral("분류"));
  const CodeListColumns& columns = list_.columns();

  search_ = new TxEdit;
  search_->SetMaxLength(kSearchBytes);
  search_->setToolTip(QStringLiteral("/번호 => 해당위치로 바로 이동합니다."));
  search_->SetKeyEnter(false);
  connect(search_, &QLineEdit::textChanged, this, [this] {
    if (!editing_) Search(TrimStr(search_->Text()));
  });
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(QStringLiteral("자료찾기[F8]")));
  searchRow->addWidget(search_, 1);

  model_ = new HighlightModel(list_.table(), pickerColumns(columns), this);
  model_->setHighlightedColumn(0);
  grid_ = makeRowGrid(model_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (!editing_) AcceptOk();
  });

  data1_ = new TxEdit;
  data1_->SetMaxLength(listFieldWidth(list_.table(), columns.first));
  data2_ = new TxEdit;
  data2_->SetMaxLength(listFieldWidth(list_.table(), columns.second));
  setDataEditable(data1_, false);
  setDataEditable(data2_, false);
  data2_->setVisible(columns.twoColumns() || multiSelect_);
  if (multiSelect_) {
    QPalette palette = data2_->palette();
    palette.setColor(QPalette::Text, Qt::red);
    data2_->setPalette(palette);
    // In multiple selection the second field doubles as a red hint line.
    data2_->setText(QStringLiteral(" SpaceBar 키를 사용하면 다중선택이 가능합니다."));
  }

  add_ = pickerButton(QStringLiteral("빈칸추가[F2]"));
  change_ = pickerButton(QStringLiteral("내용변경[F3]"));
  ok_ = pickerButton(QStringLiteral("확인"));
  cancel_ = pickerButton(QStringLiteral("취소"));
  connectClicks<TFormTable>(this, {{add_, &TFormTable::Add},
                                   {change_, &TFormTable::Change},
                                   {ok_, &TFormTable::AcceptOk},
                                   {cancel_, &QDialog::reject}});

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, change_, ok_, cancel_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(grid_, 1);
  layout->addWidget(data1_);
  layout->addWidget(data2_);
  layout->addLayout(buttons);
  resize(420, 480);
  centreOnScreen(this);

  // Read before refresh(), so the starting record is kept even if the table is moved meanwhile.
  const uint32_t first = list_.table().recNo();  // where the opener left the list
  model_->refresh();
  // Row changes must not reload the fields while editing, which would lose typed text, nor in
  // multiple selection, where data1_ holds the joined choices.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!editing_ && !multiSelect_) showCurrentRow();
  });
  selectRecord(first);
  // Called directly because the handler above does not run when the selection stays put and does
  // nothing in multiple selection.
  showCurrentRow();
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) { return handleKey(key); });
}

TFormTable::~TFormTable() = default;

void TFormTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  search_->SetText(" ");
  search_->setFocus();
  // With the blank selected, the first character typed replaces it.
  search_->selectAll();
}

// Callers treat 0 as "no current row" and check it before goTo.
uint32_t TFormTable::currentRecNo() const { return model_->recNo(grid_->currentIndex().row()); }

// A record the model does not show leaves the selection as it was.
void TFormTable::selectRecord(uint32_t recNo) {
  const int row = model_->rowOf(recNo);
  if (row >= 0) grid_->selectRow(row);
}

void TFormTable::showCurrentRow() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !list_.table().goTo(recNo)) {
    data1_->Clear();
    return;
  }
  data1_->SetText(list_.value());
  if (list_.columns().twoColumns()) data2_->SetText(list_.value2());
}

void TFormTable::Search(std::string_view trimmedText) {
  const uint32_t target = list_.searchTarget(trimmedText);
  if (target != 0) selectRecord(target);
}

void TFormTable::ToggleCurrent() {
  if (!multiSelect_ || editing_) return;
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !list_.table().goTo(recNo)) return;
  collection_.toggle(list_.value());
  data1_->SetText(collection_.joined());
}

// Double click and Enter also end here, so the disabled OK button blocks them during an edit. In
// multiple selection with nothing collected, the current row is toggled in first, so data1_ holds
// it when answer() reads it.
void TFormTable::AcceptOk() {
  if (!ok_->isEnabled()) return;
  if (multiSelect_ && !collection_.empty()) {
    accept();
    return;
  }
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !list_.table().goTo(recNo) || !list_.hasRow()) return;
  if (multiSelect_)
    ToggleCurrent();
  else
    showCurrentRow();
  accept();
}

// A one-column list answers with data1_, which may hold several joined choices; a two-column list
// reads the current record again.
std::string TFormTable::answer() const {
  if (!list_.columns().twoColumns()) return data1_->Text();
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !list_.table().goTo(recNo)) return {};
  return list_.value();
}

std::string TFormTable::answer2() const {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !list_.table().goTo(recNo)) return {};
  return list_.value2();
}

// The same button and F2 save when an edit is already running.
void TFormTable::Add() {
  if (editing_) {
    saveEdit();
    return;
  }
  uint32_t recNo = 0;
  if (xb::Status s = list_.beginAdd(currentRecNo(), &recNo); !s) {
    ShowError(s.message());
    return;
  }
  // The model has to be refreshed before enterEdit, which can only select a row the model knows.
  model_->refresh();
  enterEdit(recNo, true);
}

// During an edit this abandons it: leaveEdit() reloads the fields without calling save().
void TFormTable::Change() {
  if (editing_) {
    leaveEdit();
    return;
  }
  const uint32_t recNo = currentRecNo();
  if (recNo == 0) return;
  enterEdit(recNo, false);
}

void TFormTable::enterEdit(uint32_t recNo, bool adding) {
  selectRecord(recNo);
  editRecNo_ = recNo;
  adding_ = adding;
  // Loaded explicitly because in multiple selection the field still shows the joined choices, not
  // this record.
  if (list_.table().goTo(recNo)) {
    data1_->SetText(list_.value());
    if (list_.columns().twoColumns()) data2_->SetText(list_.value2());
  }
  setEditing(true);
  data1_->setFocus();
}

void TFormTable::setEditing(bool editing) {
  editing_ = editing;
  setDataEditable(data1_, editing);
  if (list_.columns().twoColumns()) setDataEditable(data2_, editing);
  // AcceptOk() and Escape test these two buttons, so disabling them also keeps the window open
  // until the edit is saved or abandoned.
  ok_->setEnabled(!editing);
  cancel_->setEnabled(!editing);
  add_->setText(editing ? QStringLiteral("내용저장[F2]") : QStringLiteral("빈칸추가[F2]"));
  change_->setText(editing ? QStringLiteral("저장취소[F3]") : QStringLiteral("내용변경[F3]"));
}

void TFormTable::leaveEdit() {
  setEditing(false);
  // Puts back the joined choices that the edit displaced from data1_.
  if (multiSelect_ && !collection_.empty())
    data1_->SetText(collection_.joined());
  else
    showCurrentRow();
  grid_->setFocus();
}

// On failure the window stays in editing with the typed text intact, so the user can correct it
// and save again. On success the row is chosen by the record number save() reports, not by
// editRecNo_, and editing ends only after that selection.
void TFormTable::saveEdit() {
  uint32_t written = 0;
  const std::string value2 = list_.columns().twoColumns() ? data2_->Text() : std::string();
  xb::Status s = list_.save(editRecNo_, data1_->Text(), value2, adding_, &written);
  if (!s) {
    ShowError(s.message());
    return;
  }
  model_->refresh();
  selectRecord(written);
  leaveEdit();
}

// True means the key was dealt with here; false leaves it to the focused control.
bool TFormTable::handleKey(QKeyEvent* event) {
  const int key = event->key();
  const bool done = runKeyAction({{Qt::Key_Escape,
                                   [this] {
                                     if (cancel_->isEnabled()) reject();
                                   }},
                                  {Qt::Key_F8,
                                   [this] {
                                     search_->setFocus();
                                     search_->selectAll();
                                   }},
                                  {Qt::Key_F2, [this] { Add(); }},
                                  {Qt::Key_F3, [this] { Change(); }}},
                                 key);
  if (done) return true;
  // The keys below belong to the control with the focus in some states.
  const bool inText =
      (search_->hasFocus()) || (editing_ && (data1_->hasFocus() || data2_->hasFocus()));
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (editing_) return false;  // the edit control moves on
    AcceptOk();
  } else if (key == Qt::Key_Space) {
    // In a text field the space bar has to type a blank instead of toggling a row.
    if (!multiSelect_ || inText) return false;
    ToggleCurrent();
  } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
    if (editing_ || grid_->hasFocus()) return false;
    // With no current row the index is -1, so Down gives row 0 and Up gives -2, which the range
    // check refuses.
    const int row = grid_->currentIndex().row() + (key == Qt::Key_Up ? -1 : 1);
    if (row >= 0 && row < model_->rowCount()) grid_->selectRow(row);
    // With the focus moved, the grid handles the next arrow key by itself.
    grid_->setFocus();
  } else {
    return false;
  }
  return true;
}
