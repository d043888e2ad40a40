// The quick search dialog the customer and shop cards share.
#include "customers/QuickSeekDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/serving/ServedTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Searches one table from a small dialog and hands back the row chosen. The kind supplies the
// search items, the sizes, the setting name and the way the table is opened. Showing the dialog
// opens the table, restores the last item and either searches a given first text or waits for
// typing. A search ends in a single hit taken at once, a list to choose from, or just a label.
// Both ways of choosing go through takeRow, which lets keep store the values before accepting;
// done then resets the filter and saves the item.
constexpr int kListHeight = 330;
constexpr QMargins kBoxMargins{6, 2, 6, 2};

}  // namespace

QuickSeekDialog::QuickSeekDialog(AppContext& context, const Kind& kind, QWidget* parent)
    : PlacedDialog(kind.positionKey, parent), context_(context), kind_(kind) {
  setObjectName(QString::fromLatin1(kind.objectName));
  setWindowTitle(QStringLiteral("빠른검색"));
  EditData = new TxEdit;
  EditData->setObjectName(QStringLiteral("EditData"));
  EditData->SetMaxLength(40);
  auto* find = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  auto* findLayout = new QHBoxLayout(find);
  findLayout->addWidget(EditData);
  auto* items = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  auto* itemLayout = new QHBoxLayout(items);
  for (QHBoxLayout* l : {findLayout, itemLayout}) l->setContentsMargins(kBoxMargins);
  RadioGroupField = new QButtonGroup(this);
  for (int i = 0; i < int(kind.items.size()); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kind.items[i]));
    // The button's id is the item's index, so item() and SetItem can use the index directly.
    RadioGroupField->addButton(b, i);
    itemLayout->addWidget(b);
  }
  // idClicked answers to clicks and not to setChecked, which is why SetItem clears the label
  // itself.
  connect(RadioGroupField, &QButtonGroup::idClicked, this, [this] {
    LabelRet->clear();
    focusText();
  });
  LabelRet = new QLabel;
  LabelRet->setObjectName(QStringLiteral("LabelRet"));
  DBGrid1 = new QTableView;
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  connect(DBGrid1, &QTableView::doubleClicked, this, &QuickSeekDialog::takeCurrent);
  BitBtnOK = new QPushButton(QStringLiteral("확인"));
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnCancel = new QPushButton(QStringLiteral("취소"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // In a dialog an auto-default button takes Enter as a click, but here Enter belongs to the
  // search field and the list.
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) b->setAutoDefault(false);
  connect(BitBtnOK, &QPushButton::clicked, this, &QuickSeekDialog::takeCurrent);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* top = new QHBoxLayout;
  top->addWidget(find, 1);
  top->addWidget(BitBtnOK);
  top->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  // While typing the dialog keeps its own low height, whatever the fonts ask.
  all->setSizeConstraint(QLayout::SetNoConstraint);
  all->setContentsMargins(kBoxMargins);
  all->setSpacing(2);
  all->addLayout(top);
  all->addWidget(items);
  all->addWidget(LabelRet);
  all->addWidget(DBGrid1);
  resize(1000, kind.typingHeight);
  loadPosition(kind.defaultTop, kind.defaultLeft);
  // Has to come after the layouts are filled: findChildren sees only widgets that already have
  // this dialog as an ancestor.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

QuickSeekDialog::~QuickSeekDialog() = default;

xb::Status QuickSeekDialog::openTable() {
  // A kind with a served table is opened through the context's served tables; its own open
  // function is used only otherwise.
  if (kind_.served) return data::servedTablesOf(context_).open(table_, kind_.served());
  return kind_.open(table_, context_.dataFolder());
}

void QuickSeekDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example after minimising, and must not
  // restart the search. done clears prepared_, so the next opening prepares the dialog afresh.
  if (event->spontaneous() || prepared_) return;
  prepared_ = true;
  // The table stays open until the dialog goes.
  if (xb::Status s = table_.isOpen() ? xb::Status::ok() : openTable(); !s) ShowError(s.message());
  // The stored item may not fit this kind: with four items, 9 becomes 3 and -1 becomes 0.
  SetItem(std::clamp(FoundSettingLoad(context_.programLogFolder(), kind_.itemSetting), 0,
                     int(kind_.items.size()) - 1));
  showList(false);
  if (const std::string text = firstText(); !TrimStr(text).empty()) {
    EditData->SetText(text);
    // Searched once the dialog's own loop runs: a single hit closes it, which
    // must not happen before the loop that waits for the close has begun.
    QTimer::singleShot(0, this, &QuickSeekDialog::RunQuickSearch);
    return;
  }
  // The blanks fill the field to its full length of 40; focusText selects them, so typing replaces
  // them.
  EditData->SetText(Spaces(40));
  focusText();
}

void QuickSeekDialog::done(int result) {
  // Whichever way it closes, the cursor carries its resting filter again.
  if (table_.isOpen()) (void)table_.setFilter(restingFilter());
  prepared_ = false;
  FoundSettingSave(context_.programLogFolder(), kind_.itemSetting, item());
  PlacedDialog::done(result);
}

// checkedId is -1 while no button is checked, which counts as item 0.
int QuickSeekDialog::item() const { return std::max(0, RadioGroupField->checkedId()); }

void QuickSeekDialog::SetItem(int i) {
  // An index without a button leaves the choice as it was; the label is cleared either way.
  if (QAbstractButton* b = RadioGroupField->button(i)) b->setChecked(true);
  LabelRet->clear();
}

void QuickSeekDialog::SetSearchText(const std::string& text) { EditData->SetText(text); }
QString QuickSeekDialog::resultText() const { return LabelRet->text(); }
int QuickSeekDialog::hitRows() const { return DBGrid1->model() ? DBGrid1->model()->rowCount() : 0; }

void QuickSeekDialog::focusText() {
  EditData->selectAll();
  EditData->setFocus();
}

void QuickSeekDialog::showList(bool on) {
  DBGrid1->setVisible(on);
  BitBtnOK->setEnabled(on);
  // The list needs the greater height; without it the dialog shrinks back to its typing height and
  // keeps its width.
  resize(width(), on ? kListHeight : kind_.typingHeight);
}

void QuickSeekDialog::RunQuickSearch() {
  if (!table_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  showList(false);
  LabelRet->clear();
  DBGrid1->setModel(nullptr);  // F12 after no hits takes nothing
  Found found;
  const xb::Status s = find(item(), EditData->Text(), &found);
  // Restored before the status is looked at, so the error box and each return below have the
  // normal cursor again.
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    return;
  }
  // A record number means the search settled on one row, which closes the dialog without showing a
  // list.
  if (found.recNo != 0) {
    takeRow(found.recNo);
    return;
  }
  LabelRet->setText(found.label);
  // The label alone tells the result here; the list stays hidden and OK disabled from the
  // showList(false) above.
  if (!found.listed) return;
  showList(true);
  DBGrid1->selectRow(0);
  DBGrid1->setFocus();
}

void QuickSeekDialog::takeRow(uint32_t recNo) {
  // The row may have been deleted since it was listed, so it is checked again on the cursor; if it
  // is gone, the dialog stays open.
  if (recNo == 0 || !table_.goTo(recNo).isOk() || table_.deleted()) return;
  // keep reads the row under the cursor, so it must come before accept, which leads to done and
  // its change of filter.
  keep(recNo, table_);
  accept();
}

void QuickSeekDialog::takeCurrent() {
  // Without a model there is no list to take from, as after a search with no hits.
  if (DBGrid1->model()) takeRow(listedRecNo(DBGrid1->currentIndex().row()));
}

bool QuickSeekDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // Every child carries this filter, and a key its widget ignores travels on to the parent.
  // Handling it only at the focused widget keeps one key from acting twice.
  if (watched != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool press = event->type() == QEvent::KeyPress;
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (press && (key->modifiers() & Qt::AltModifier) && key->key() >= Qt::Key_1 &&
      key->key() < Qt::Key_1 + kind_.altKeys) {
    // Alt+1 picks item 0. altKeys may exceed the items: with four items and five keys, Alt+5 gives
    // min(4, 3) = 3, the last one.
    SetItem(std::min(key->key() - Qt::Key_1, int(kind_.items.size()) - 1));
    focusText();
    return true;
  }
  if (press && enter && watched == EditData) {
    RunQuickSearch();
    return true;
  }
  if (press && enter && watched == DBGrid1) {
    takeCurrent();
    return true;
  }
  // Lets the arrows move through the list while the focus is elsewhere, such as in the search
  // field; a focused grid handles them itself.
  if (press && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && watched != DBGrid1 &&
      DBGrid1->isVisible()) {
    stepRowGrid(DBGrid1, key->key() == Qt::Key_Up ? -1 : 1);
    return true;
  }
  // OK is enabled only while the list is shown, so its state also decides whether F12 has a row to
  // take.
  if (!press && key->key() == Qt::Key_F12 && BitBtnOK->isEnabled()) {
    takeCurrent();
    return true;
  }
  if (!press && key->key() == Qt::Key_F8) {
    focusText();
    return true;
  }
  return false;
}

void CustomerQuickSeek::keep(uint32_t recNo, const xb::Table& row) {
  SelectedRecNo = recNo;
  SelectedName = TrimStr(row.getString("SLM01"));
  // The number keeps its stored padding, unlike the name, so it still matches the field's value.
  SelectedNumber = row.getString("SLM05");
}
