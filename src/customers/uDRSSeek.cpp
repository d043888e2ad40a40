// The statistics lists' quick search dialog.
#include "customers/uDRSSeek.h"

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
#include "customers/StatsSearch.h"
#include "data/CustomerTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs a search on the dialog's own statistics cursor and leaves the chosen row in the public
// Selected fields. The opener sets ScopeCount and ScopeFilter before the first search, because
// baseFilter reads them anew at every use. Enter in the text starts RunQuickSearch, which hands
// that filter, the checked item and the text to searchStatistics. A single record goes straight to
// takeRow; several go to the grid, from where OK, Enter or a double click reaches takeRow. Closing
// puts the opener's filter back on the cursor and saves the item and window position.
constexpr const char* kSeekPosition = "DRSSeek";

std::vector<TableColumn> statsSeekColumns() {
  std::vector<TableColumn> columns;
  const char* const fields[][2] = {
      {"SLM01", "고객성명"},   {"SLM02", "고객정보"},       {"SLM04", "고객분류"},
      {"SLM05", "고객번호"},   {"SLM07", "등록일자"},       {"SLM12", "휴대폰"},
      {"SLM21", "우편번호"},   {"SLM22", "주소(시,구,동)"}, {"SLM23", "주소(번지,호)"},
      {"SLM27", "전화번호"},   {"SLM99", "SLM99"},          {"DRS01", "추천인번호"},
      {"DRS02", "추천인성명"}, {"DRS03", "이용실적"},       {"DRS04", "추천실적"},
      {"DRS05", "전체실적"},   {"DRS06", "최근거래일"},     {"DRS07", "#거래"},
      {"DRS08", "누적금액"},   {"DRS09", "횟수"},           {"DRS10", "실적금액"}};
  for (const auto& f : fields) columns.push_back({f[0], QString::fromUtf8(f[1]), 10});
  return columns;
}

}  // namespace

TFormDRSSeek::TFormDRSSeek(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormDRSSeek"));
  setWindowTitle(QStringLiteral("빠른검색"));
  // The status is kept rather than shown here: RunQuickSearch reports it, and done leaves a cursor
  // that did not open alone.
  opened_ = DRSTableOpen(drs_, context.dataFolder());
  EditData = new TxEdit;
  EditData->SetMaxLength(40);
  auto* find = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  (new QVBoxLayout(find))->addWidget(EditData);
  auto* items = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  auto* itemRow = new QHBoxLayout(items);
  RadioGroupField = new QButtonGroup(this);
  const char* const names[] = {"1.고객성명", "2.고객정보", "3.고객분류", "4.고객번호"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(names[i]));
    // Keeps the keyboard in the text or the grid, the two widgets whose keys the event filter
    // sees.
    b->setFocusPolicy(Qt::NoFocus);
    RadioGroupField->addButton(b, i);
    itemRow->addWidget(b);
  }
  connect(RadioGroupField, &QButtonGroup::idClicked, this, [this] {
    LabelRet->clear();
    EditData->setFocus();
    EditData->selectAll();
  });
  LabelRet = new QLabel;
  model_ = new TableModel(drs_, statsSeekColumns(), this);
  DBGrid1 = new QTableView;
  DBGrid1->setModel(model_);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->hide();
  connect(DBGrid1, &QTableView::doubleClicked, this,
          [this](const QModelIndex& i) { takeRow(model_->recNo(i.row())); });
  BitBtnOK = new QPushButton(QStringLiteral("확인"));
  BitBtnOK->setEnabled(false);
  connect(BitBtnOK, &QPushButton::clicked, this,
          [this] { takeRow(model_->recNo(DBGrid1->currentIndex().row())); });
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(LabelRet, 1);
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(find);
  all->addWidget(items);
  all->addLayout(buttons);
  all->addWidget(DBGrid1);
  SetItem(FoundSettingLoad(context.programLogFolder(), "DRSSeek"));
  EditData->SetText(std::string(40, ' '));
  EditData->selectAll();
  EditData->installEventFilter(this);
  DBGrid1->installEventFilter(this);
  FormPositionLoad(this, kSeekPosition, 390, 2);
}

// Any value outside 0..3, such as a stored 7, falls back to the first item. Checking a button in
// code does not emit idClicked, so the result label stays as it is.
void TFormDRSSeek::SetItem(int item) {
  if (QAbstractButton* b = RadioGroupField->button(item < 0 || item > 3 ? 0 : item))
    b->setChecked(true);
}

void TFormDRSSeek::SetSearchText(const std::string& text) { EditData->SetText(text); }
QString TFormDRSSeek::resultText() const { return LabelRet->text(); }
// A grid counts as visible only while the dialog itself is shown, so before that this gives 0
// whatever the model holds.
int TFormDRSSeek::hitRows() const { return DBGrid1->isVisible() ? model_->rowCount() : 0; }

// A ScopeCount of 0 gives an empty filter even when ScopeFilter holds text.
std::string TFormDRSSeek::baseFilter() const {
  return ScopeCount != 0 ? ScopeFilter : std::string();
}

void TFormDRSSeek::RunQuickSearch() {
  // The last result is cleared first, so each early return below leaves no old list and no enabled
  // OK.
  LabelRet->clear();
  DBGrid1->hide();
  BitBtnOK->setEnabled(false);
  if (!opened_) {
    ShowError(opened_.message());
    return;
  }
  StatsSearchResult found;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = searchStatistics(
      drs_, baseFilter(), StatsSearchItem(RadioGroupField->checkedId()), EditData->Text(), &found);
  // Restored before the error box can open, so the wait cursor does not stay over it.
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    (void)drs_.setFilter(baseFilter());
    return;
  }
  LabelRet->setText(found.message);
  if (found.recNo != 0) return takeRow(found.recNo);
  if (found.hits > 1) {
    model_->refresh();
    DBGrid1->show();
    // Also makes row 0 the current index, which OK and Enter in the grid read.
    DBGrid1->selectRow(0);
    BitBtnOK->setEnabled(true);
    DBGrid1->setFocus();
  }
}

// Record 0 or a failed move leaves the dialog open and the results unchanged. The cursor must
// stand on the row before its fields are read, and they are read before accept, because that runs
// done, which sets the filter again.
void TFormDRSSeek::takeRow(uint32_t recNo) {
  if (recNo == 0 || !drs_.goTo(recNo)) return;
  SelectedRecNo = recNo;
  SelectedName = TrimStr(drs_.getString("SLM01"));
  SelectedNumber = drs_.getString("SLM05");
  accept();
}

bool TFormDRSSeek::eventFilter(QObject* watched, QEvent* event) {
  // Keys act on release. The Enter that starts a search is thus used up before the grid gets the
  // focus; acting on the press would let its release reach the grid and take the first row
  // unasked.
  if (event->type() != QEvent::KeyRelease) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F12 && BitBtnOK->isEnabled()) {
    BitBtnOK->click();
    return true;
  }
  if (key == Qt::Key_F8) {
    EditData->setFocus();
    EditData->selectAll();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (watched == EditData)
    RunQuickSearch();
  else if (watched == DBGrid1)
    takeRow(model_->recNo(DBGrid1->currentIndex().row()));
  return true;
}

void TFormDRSSeek::done(int result) {
  // Whichever way it closes, the cursor carries the opener's filter again.
  if (opened_) (void)drs_.setFilter(baseFilter());
  // Saved on cancel as well as on OK.
  FoundSettingSave(context_.programLogFolder(), "DRSSeek", RadioGroupField->checkedId());
  FormPositionSave(this, kSeekPosition, y(), x());
  QDialog::done(result);
}
