// The customer quick search dialog.
#include "customers/uDRGuestSeek.h"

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
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/TableModel.h"
#include "common/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/CustomerColumns.h"
#include "customers/CustomerSearch.h"
#include "customers/RecordListModel.h"
#include "data/CustomerTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Finds one customer and leaves the record number, name and number for the opener.
// RunQuickSearch() has two paths: the customer number item looks up one record directly, and the
// other items run a search whose hits come either as a list of record numbers, shown by listed_,
// or as the rows of the cursor itself, shown by filtered_. One hit is taken at once, several wait
// in the grid for takeCurrent(). Both ways end in takeRow(), which reads the row and accepts,
// after which done() closes the cursor.
constexpr int kTypingHeight = 140;
constexpr int kListHeight = 330;

const char* const kItems[] = {"1.고객성명+차량번호+휴대폰+전화번호(F/4)", "2.기타사항 (시간소요)",
                              "3.고객주소 (시간소요)", "4.회원번호", "5.고객번호"};

}  // namespace

TFormDRGuestSeek::TFormDRGuestSeek(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormDRGuestSeek"));
  setWindowTitle(QStringLiteral("빠른검색"));
  EditData = new TxEdit;
  EditData->setObjectName(QStringLiteral("EditData"));
  EditData->SetMaxLength(40);
  auto* find = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  (new QVBoxLayout(find))->addWidget(EditData);
  auto* items = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  auto* itemLayout = new QHBoxLayout(items);
  RadioGroupField = new QButtonGroup(this);
  for (int i = 0; i < int(std::size(kItems)); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kItems[i]));
    // The id equals the item's index, so item 4 in RunQuickSearch() is the fifth caption; the two
    // must move together.
    RadioGroupField->addButton(b, i);
    itemLayout->addWidget(b);
  }
  // Raised by the operator's clicks only. Alt+digit goes through SetItem(), so eventFilter()
  // repeats the selecting and focusing.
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
  // Both models have the same columns. Which one the grid holds tells takeCurrent() where to look
  // up the row.
  filtered_ = new TableModel(drm_, customerListColumns(false), this);
  listed_ = new RecordListModel(customerListColumns(false), this);
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFormDRGuestSeek::takeCurrent);
  BitBtnOK = new QPushButton(QStringLiteral("확인"));
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnCancel = new QPushButton(QStringLiteral("취소"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // Keeps Enter from pressing a button by way of the dialog; eventFilter() decides what Enter
  // does.
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) b->setAutoDefault(false);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormDRGuestSeek::takeCurrent);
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
  resize(1000, kTypingHeight);
  FormPositionLoad(this, "DRGuestSeek", 390, 2);
  // Last in the constructor, since a child added later would not get the filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormDRGuestSeek::~TFormDRGuestSeek() = default;

void TFormDRGuestSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Skips shows sent by the window system and repeated shows while the table is open, which would
  // otherwise wipe the typed text.
  if (event->spontaneous() || drm_.isOpen()) return;
  // Server mode has no table server on this system: the table is opened
  // from the data folder either way.
  if (xb::Status s = DRMTableOpen(drm_, context_.dataFolder()); !s) ShowError(s.message());
  // Keeps a stored item within the five choices: 9 becomes 4, -1 becomes 0.
  SetItem(std::clamp(FoundSettingLoad(context_.programLogFolder(), "DRGuestSeek"), 0,
                     int(std::size(kItems)) - 1));
  showList(false);
  EditData->SetText(Spaces(40));
  LabelRet->clear();
  EditData->selectAll();
  EditData->setFocus();
}

// Accepting and rejecting both pass here. With the table closed, the next show opens it and sets
// the dialog up again.
void TFormDRGuestSeek::done(int result) {
  drm_.close();
  FoundSettingSave(context_.programLogFolder(), "DRGuestSeek", item());
  FormPositionSave(this, "DRGuestSeek", y(), x());
  QDialog::done(result);
}

// With no button checked, checkedId() is -1 and the first item is used.
int TFormDRGuestSeek::item() const { return std::max(0, RadioGroupField->checkedId()); }

void TFormDRGuestSeek::SetItem(int i) {
  // An index without a button leaves the present choice as it is.
  if (QAbstractButton* b = RadioGroupField->button(i)) b->setChecked(true);
  LabelRet->clear();
}

void TFormDRGuestSeek::SetSearchText(const std::string& text) { EditData->SetText(text); }
QString TFormDRGuestSeek::resultText() const { return LabelRet->text(); }
int TFormDRGuestSeek::hitRows() const {
  // The grid has no model before the first search and after one without hits; that counts as 0
  // rows.
  return DBGrid1->model() ? DBGrid1->model()->rowCount() : 0;
}

void TFormDRGuestSeek::showList(bool on) {
  DBGrid1->setVisible(on);
  BitBtnOK->setEnabled(on);
  resize(width(), on ? kListHeight : kTypingHeight);
}

void TFormDRGuestSeek::RunQuickSearch() {
  if (!drm_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Back to the typing layout first, so a failed or empty search does not leave the old list on
  // screen.
  showList(false);
  LabelRet->clear();
  DBGrid1->setModel(nullptr);  // F12 after no hits takes nothing
  const std::string text = EditData->Text();
  const bool blank = TrimStr(text).empty();
  // The customer number item never builds a list: a blank text and an unknown number only set the
  // label, a match is taken directly.
  if (item() == 4) {
    QApplication::restoreOverrideCursor();
    if (blank) {
      LabelRet->setText(QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"));
    } else if (const uint32_t recNo = findCustomerNumber(drm_, text); recNo != 0) {
      takeRow(recNo);
    } else {
      LabelRet->setText(QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요"));
    }
    return;
  }
  SearchHits hits;
  const xb::Status s = runQuickSearch(drm_, item(), text, &hits);
  // Comes before the error box and before taking a row, so neither happens under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    return;
  }
  if (hits.count == 0) {
    LabelRet->setText(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
    return;
  }
  // Record numbers are loaded into their own model; otherwise the hits are the rows drm_ now
  // shows, and the model over it has to be refreshed to see them.
  if (hits.listed) {
    listed_->load(drm_, hits.records);
    DBGrid1->setModel(listed_);
  } else {
    filtered_->refresh();
    DBGrid1->setModel(filtered_);
  }
  // Tested only after the model is prepared, because filtered_->recNo(0) needs the refreshed rows.
  // The list is still hidden at this point.
  if (hits.count == 1) {
    takeRow(hits.listed ? hits.records.front() : filtered_->recNo(0));
    return;
  }
  LabelRet->setText(QStringLiteral("해당자료가 %1개 존재합니다.").arg(hits.count));
  showList(true);
  DBGrid1->selectRow(0);
  DBGrid1->setFocus();
}

void TFormDRGuestSeek::takeRow(uint32_t recNo) {
  // If the record number is 0, the move fails or the row has been deleted meanwhile, the dialog
  // stays open and the selection fields keep their values.
  if (recNo == 0 || !drm_.goTo(recNo).isOk() || drm_.deleted()) return;
  SelectedRecNo = recNo;
  // The name is trimmed but the number is kept as stored. Both are read before accept(), because
  // done() closes drm_.
  SelectedName = TrimStr(drm_.getString("SLM01"));
  SelectedNumber = drm_.getString("SLM05");
  accept();
}

void TFormDRGuestSeek::takeCurrent() {
  const int row = DBGrid1->currentIndex().row();
  // With no model attached neither branch matches and nothing is taken.
  if (DBGrid1->model() == listed_)
    takeRow(listed_->recNo(row));
  else if (DBGrid1->model() == filtered_)
    takeRow(filtered_->recNo(row));
}

bool TFormDRGuestSeek::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // Keys a child does not use are passed to its parents, which have the same filter; only the
  // focused widget's event counts, so a key works once.
  if (watched != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool press = event->type() == QEvent::KeyPress;
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (press && (key->modifiers() & Qt::AltModifier) && key->key() >= Qt::Key_1 &&
      key->key() <= Qt::Key_5) {
    // Alt+1 gives item 0 and Alt+5 gives item 4, so no clamping is needed here.
    SetItem(key->key() - Qt::Key_1);
    EditData->selectAll();
    EditData->setFocus();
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
  if (press && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && watched != DBGrid1 &&
      DBGrid1->isVisible()) {
    // From row 2, Up gives 1 and Down gives 3. A step past either end selects nothing, yet the
    // focus still moves to the grid.
    const int row = DBGrid1->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
    if (row >= 0 && row < hitRows()) DBGrid1->selectRow(row);
    DBGrid1->setFocus();
    return true;
  }
  // Works whether or not the list is visible; takeCurrent() does nothing while the grid has no
  // model.
  if (!press && key->key() == Qt::Key_F12) {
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
