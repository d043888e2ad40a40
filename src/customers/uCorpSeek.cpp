// The partner-shop quick search window.
#include "customers/uCorpSeek.h"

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
#include "common/TableModel.h"
#include "common/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/ShopSearch.h"
#include "data/ShopTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Lets the operator find one partner shop and hands its record number, number and name to the
// opener. showEvent() opens the dialog's own cursor and restores the last search item;
// RunShopSearch() then searches with the typed text. A single chosen row goes straight to
// takeRow(), while several are shown through hits_, a model over the same cursor, until
// takeCurrent() passes on the selected one. takeRow() fills the result fields and accepts, and
// done() closes the cursor, so the results must be copied before that.
constexpr int kShopSeekTypingHeight = 130;
constexpr int kShopSeekListHeight = 330;

const char* const kShopSeekItems[] = {"1.업체명+대표자+담당자+전화번호+휴대폰(번호4자리가능)",
                                      "2.사업부주소+본사주소", "3.관리번호"};

std::vector<TableColumn> shopSeekColumns() {
  std::vector<TableColumn> columns;
  for (const char* field :
       {"SLM05", "SLM01", "SLC08", "SLC18", "SLM12", "SLM27", "SLM34", "SLM21", "SLM22",
        "SLM23", "SLM31", "SLM32", "SLM33", "SLC06", "SLM04", "SLM07", "SLC09", "SLC11",
        "SLC12", "SLC13", "SLC14", "SLC15", "SLC19", "SLM28", "SLM35"})
    columns.push_back({field, QString::fromLatin1(field), 12});
  // Index 1 is SLM01 in the list above; if the fields are reordered, this caption lands on another
  // column.
  columns[1].caption = QStringLiteral("업소(업체) 명");
  return columns;
}

}  // namespace

TFormCorpSeek::TFormCorpSeek(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormCorpSeek"));
  setWindowTitle(QStringLiteral("빠른검색"));
  auto* find = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  EditData = new TxEdit;
  EditData->setObjectName(QStringLiteral("EditData"));
  EditData->SetMaxLength(40);
  (new QHBoxLayout(find))->addWidget(EditData);
  auto* items = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  auto* itemLayout = new QHBoxLayout(items);
  RadioGroupField = new QButtonGroup(this);
  for (int i = 0; i < int(std::size(kShopSeekItems)); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kShopSeekItems[i]));
    // The button id is the item's index, the number that SetItem(), item() and the saved setting
    // use.
    RadioGroupField->addButton(b, i);
    itemLayout->addWidget(b);
  }
  // Only a click by the operator raises idClicked; setChecked() does not, so SetItem() clears the
  // label itself.
  connect(RadioGroupField, &QButtonGroup::idClicked, this, [this] {
    LabelRet->clear();
    EditData->selectAll();
    EditData->setFocus();
  });
  LabelRet = new QLabel;
  LabelRet->setObjectName(QStringLiteral("LabelRet"));
  DBGrid1 = new QTableView;
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  // The model is not attached to the grid here. Until a search produces a list the grid has no
  // model, which takeCurrent() and hitRows() rely on.
  hits_ = new TableModel(slc_, shopSeekColumns(), this);
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFormCorpSeek::takeCurrent);
  BitBtnOK = new QPushButton(QStringLiteral("확인"));
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnCancel = new QPushButton(QStringLiteral("취소"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // Dialog buttons are auto-default in Qt, so Enter in the search text could press one; here Enter
  // is left to eventFilter().
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) b->setAutoDefault(false);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormCorpSeek::takeCurrent);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* top = new QHBoxLayout;
  top->addWidget(find, 1);
  top->addWidget(BitBtnOK);
  top->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(items);
  all->addWidget(LabelRet);
  all->addWidget(DBGrid1);
  resize(1000, kShopSeekTypingHeight);
  FormPositionLoad(this, "SLCorpSeek", 330, 40);
  // Runs last, because only the children that exist by now get the filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormCorpSeek::~TFormCorpSeek() = default;

void TFormCorpSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance after minimizing, and an open
  // table means the setup is done. Both must leave the typed text and the list alone.
  if (event->spontaneous() || slc_.isOpen()) return;
  if (xb::Status s = SLCTableOpen(slc_, context_.dataFolder()); !s) ShowError(s.message());
  // A stored item outside the choices is pulled into range: 7 becomes 2, -1 becomes 0.
  SetItem(std::clamp(FoundSettingLoad(context_.programLogFolder(), "slCorpSeek"), 0,
                     int(std::size(kShopSeekItems)) - 1));
  showList(false);
  if (!TrimStr(SeekText).empty()) {
    EditData->SetText(SeekText);
    // Searched once the dialog's own loop runs: a single hit closes it, which
    // must not happen before the loop that waits for the close has begun.
    QTimer::singleShot(0, this, &TFormCorpSeek::RunShopSearch);
    return;
  }
  EditData->SetText(Spaces(40));
  EditData->selectAll();
  EditData->setFocus();
}

// OK and cancel both end here, so the item and position are saved either way. Closing the table
// also makes the next showEvent() set the dialog up afresh.
void TFormCorpSeek::done(int result) {
  (void)slc_.setFilter("");
  slc_.close();
  FoundSettingSave(context_.programLogFolder(), "slCorpSeek", item());
  FormPositionSave(this, "SLCorpSeek", y(), x());
  QDialog::done(result);
}

// checkedId() is -1 while no button is checked; that counts as the first item.
int TFormCorpSeek::item() const { return std::max(0, RadioGroupField->checkedId()); }

void TFormCorpSeek::SetItem(int i) {
  if (QAbstractButton* b = RadioGroupField->button(i)) b->setChecked(true);
  LabelRet->clear();
}

void TFormCorpSeek::SetSearchText(const std::string& text) { EditData->SetText(text); }
QString TFormCorpSeek::resultText() const { return LabelRet->text(); }
int TFormCorpSeek::hitRows() const { return DBGrid1->model() ? DBGrid1->model()->rowCount() : 0; }

void TFormCorpSeek::showList(bool on) {
  DBGrid1->setVisible(on);
  // The button's state is also the condition for F12 in eventFilter(), so a hidden list cannot be
  // taken by that key.
  BitBtnOK->setEnabled(on);
  resize(width(), on ? kShopSeekListHeight : kShopSeekTypingHeight);
}

void TFormCorpSeek::RunShopSearch() {
  if (!slc_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The list is put away first, so each early return below leaves the small typing layout.
  showList(false);
  LabelRet->clear();
  DBGrid1->setModel(nullptr);  // F12 after no hits takes nothing
  ShopSearchResult r;
  const xb::Status s = runShopSearch(slc_, ShopSearchItem(item()), EditData->Text(), &r);
  // Restored before any message box, which would otherwise appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    return;
  }
  if (r.kind == ShopSearchResult::Chosen) {
    takeRow(r.recNo);
    return;
  }
  LabelRet->setText(r.label);
  if (r.kind != ShopSearchResult::List) return;
  // The model reads through slc_, which the search has just changed, so it is refreshed before the
  // grid shows it.
  hits_->refresh();
  DBGrid1->setModel(hits_);
  // Needs the model attached, since the grid has no columns to size without it.
  hits_->applyColumnWidths(*DBGrid1);
  showList(true);
  DBGrid1->selectRow(0);
  DBGrid1->setFocus();
}

void TFormCorpSeek::takeRow(uint32_t recNo) {
  // A zero record number, a failed move or a row deleted since it was listed leaves the dialog
  // open and the results unchanged.
  if (recNo == 0 || !slc_.goTo(recNo).isOk() || slc_.deleted()) return;
  ResultRecNo = recNo;
  // Both fields are read before accept(), whose done() closes slc_.
  ResultNumber = slc_.getString("SLM05");
  ResultName = slc_.getString("SLM01");
  accept();
}

void TFormCorpSeek::takeCurrent() {
  if (DBGrid1->model() == hits_) takeRow(hits_->recNo(DBGrid1->currentIndex().row()));
}

bool TFormCorpSeek::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // An unhandled key travels on to the parent widgets, which carry this filter too. Looking only
  // at the focused widget keeps one key from being handled twice.
  if (watched != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool press = event->type() == QEvent::KeyPress;
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (press && (key->modifiers() & Qt::AltModifier) && key->key() >= Qt::Key_1 &&
      key->key() <= Qt::Key_4) {
    // There are three items, so Alt+4 is cut to the last: 4 - 1 = 3 becomes 2.
    SetItem(std::min(key->key() - Qt::Key_1, int(std::size(kShopSeekItems)) - 1));
    EditData->selectAll();
    EditData->setFocus();
    return true;
  }
  if (press && enter && watched == EditData) {
    RunShopSearch();
    return true;
  }
  if (press && enter && watched == DBGrid1) {
    takeCurrent();
    return true;
  }
  if (press && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && watched != DBGrid1 &&
      DBGrid1->isVisible()) {
    // With row 0 current, Down gives 1 and selects it; Up gives -1, which selects nothing but
    // still moves the focus into the grid. With no current row, Down gives -1 + 1 = 0.
    const int row = DBGrid1->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
    if (row >= 0 && row < hitRows()) DBGrid1->selectRow(row);
    DBGrid1->setFocus();
    return true;
  }
  // F12 and F8 act on release, the other keys on press.
  if (!press && key->key() == Qt::Key_F12 && BitBtnOK->isEnabled()) {
    takeCurrent();
    return true;
  }
  if (!press && key->key() == Qt::Key_F8) {
    EditData->selectAll();
    EditData->setFocus();
    return true;
  }
  return false;
}
