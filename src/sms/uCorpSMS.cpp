// The partner-shop text-message selection.
#include "sms/uCorpSMS.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/RowGrid.h"
#include "common/TableModel.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/SelectionMark.h"
#include "customers/uCorpSeek.h"
#include "customers/uCorpSort.h"
#include "data/ShopTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "sms/SenderParts.h"

namespace {

// Shows the partner-shop table as a grid and lets the operator mark rows, search, sort and pass
// the marked rows to a text-message sender. A row counts as marked while its SLM99 field equals
// the window's current token, so drawing a new token drops the old marks from view. Grid, sort
// window and sender all work on the same open table, so its record position and filter are shared
// state. Methods therefore note the current record number first and go back to it through refresh.
// Closing the window closes the table.
std::vector<TableColumn> shopColumns(const std::string& token) {
  std::vector<TableColumn> columns;
  columns.push_back({"SLM99", QStringLiteral("선택"), 4, WidthUnit::Characters, Qt::AlignCenter,
                     [&token](std::string_view raw, const xb::Table&) {
                       return !token.empty() && TrimStr(raw) == token ? QStringLiteral("선택")
                                                                      : QString();
                     }});
  const std::pair<const char*, const char*> fields[] = {{"SLM05", "관리번호"},
                                                        {"SLM01", "업 체 명"},
                                                        {"SLM04", "고객분류"},
                                                        {"SLC06", "CD"},
                                                        {"SLM07", "구분일자"},
                                                        {"SLC08", "대표자명"},
                                                        {"SLC18", "담당자명"},
                                                        {"SLC19", "담당직책"},
                                                        {"SLM12", "휴대폰"},
                                                        {"SLM13", "호출기"},
                                                        {"SLC09", "개업일자"},
                                                        {"SLC11", "사업자번호"},
                                                        {"SLC12", "년매출액"},
                                                        {"SLC13", "종업원"},
                                                        {"SLC14", "사업업태"},
                                                        {"SLC15", "사업종목"},
                                                        {"SLM17", "D.M"},
                                                        {"SLM39", "D"},
                                                        {"SLM21", "사업부"},
                                                        {"SLM22", "사업부(행정단위)"},
                                                        {"SLM23", "사업부(통반번지)"},
                                                        {"SLM27", "사업부(전화)"},
                                                        {"SLM28", "사업부(팩스)"},
                                                        {"SLM31", "본사"},
                                                        {"SLM32", "본사(행정단위)"},
                                                        {"SLM33", "본사(통반번지)"},
                                                        {"SLM34", "본사(전화)"},
                                                        {"SLM35", "본사(팩스)"},
                                                        {"SLC41", "참고사항(1)"},
                                                        {"SLC42", "참고사항(2)"},
                                                        {"SLC43", "참고사항(3)"},
                                                        {"SLC44", "참고사항(4)"},
                                                        {"SLC16", "기타사항(5)"},
                                                        {"SLC17", "기타사항(6)"}};
  // The captions are UTF-8 literals and need fromUtf8. These columns pass no width, alignment or
  // formatter, so TableColumn's defaults apply to them.
  for (const auto& [field, caption] : fields)
    columns.push_back({field, QString::fromUtf8(caption)});
  return columns;
}

}  // namespace

// The constructor parameter sender is moved from here, so the body has to test the member sender_
// instead. The column formatter keeps a reference to token_, which is why a token drawn later
// shows up in the grid without rebuilding the model.
TFormCorpSMS::TFormCorpSMS(AppContext& context, SmsSenderLink sender, QWidget* parent)
    : QDialog(parent), context_(context), sender_(std::move(sender)), slc_(new xb::Table) {
  setWindowTitle(QStringLiteral("보고서"));
  auto* title = new QLabel(QStringLiteral("업소(업체)자료 문자메세지(SMS)"), this);
  counter_ = new QLabel(this);
  // A failed open is reported but the window is still built. The methods that need the table test
  // isOpen, so the counter then shows a total of 0 and SendClick returns at once.
  const xb::Status opened = SLCTableOpen(*slc_, context.dataFolder());
  if (!opened.isOk()) ShowError(opened.message());
  model_ = new TableModel(*slc_, shopColumns(token_), this);
  grid_ = makeRowGrid(model_);
  grid_->setParent(this);
  // The grid has the keyboard focus, so Enter has to be caught in eventFilter before the view
  // handles it.
  grid_->installEventFilter(this);
  auto* bar = new QHBoxLayout;
  // The slot is connected only when the command is enabled. The two disabled commands name
  // SendClick merely to fill the parameter and can't start it.
  auto button = [this, bar](const QString& caption, const QString& hint, auto slot, bool on) {
    QPushButton* b = sms::commandButton(caption, hint, this);
    b->setEnabled(on);
    if (on) connect(b, &QPushButton::clicked, this, slot);
    bar->addWidget(b);
  };
  button(QStringLiteral("검색[F5]"), QStringLiteral("특정고객을 빠르게 검색합니다."),
         &TFormCorpSMS::SeekClick, true);
  button(QStringLiteral("정렬[F6]"),
         QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다."), &TFormCorpSMS::SortClick,
         true);
  button(QStringLiteral("관리대장[F7]"),
         QStringLiteral("선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다."),
         &TFormCorpSMS::SendClick, false);
  button(QStringLiteral("문자전송[F9]"), QStringLiteral("선택된 자료만을 문자메세지로 보냅니다."),
         &TFormCorpSMS::SendClick, bool(sender_));
  button(QStringLiteral("다중선택[F11]"), QStringLiteral("..부터...까지 조건으로 선택합니다."),
         &TFormCorpSMS::SendClick, false);
  button(QStringLiteral("해지[F12]"), QStringLiteral("설정한 범위를 해지합니다."),
         &TFormCorpSMS::ClearClick, true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(bar);
  layout->addWidget(counter_);
  layout->addWidget(grid_);

  FormPositionLoad(this, "SLCorpSMS", 130, 2);
  // The token must exist before the first refresh, because the mark column shows nothing while
  // token_ is empty. The window then opens on the record goBottom reached.
  drawToken();
  (void)slc_->goBottom();
  refresh(slc_->recNo());
  grid_->setFocus();
}

TFormCorpSMS::~TFormCorpSMS() = default;

// Called at opening and by ClearClick. The new token is written into token_ through the pointer,
// and the caller must refresh the grid afterwards to show that earlier marks no longer match.
void TFormCorpSMS::drawToken() {
  if (!slc_->isOpen()) return;
  const xb::Status drawn = drawSelectionToken(*slc_, kShopTokenDigits, &token_);
  if (!drawn.isOk()) ShowError(drawn.message());
}

uint32_t TFormCorpSMS::currentRecNo() const { return model_->recNo(grid_->currentIndex().row()); }

// Reloads the rows and finds the record again by its number, since its row may have changed. A
// record with no row gives a negative result, and the selection is then left as the model's
// refresh left it.
void TFormCorpSMS::refresh(uint32_t recNo) {
  model_->refresh();
  const int row = model_->rowOf(recNo);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
  showCounter();
}

// Qt rows start at 0 and an invalid index has row -1, so row + 1 gives 0 when nothing is selected.
// Row 4 in a table of 120 records reads "5 / 120".
void TFormCorpSMS::showCounter() {
  const int row = grid_->currentIndex().row();
  counter_->setText(QString::number(row + 1) + QStringLiteral(" / ") +
                    QString::number(slc_->isOpen() ? slc_->recCount() : 0));
}

// Toggles the mark on the current shop and steps down one row, so repeated Enter marks a run of
// shops. Record number 0 stands for no current row and ends the call.
void TFormCorpSMS::MarkCurrent() {
  const uint32_t recNo = currentRecNo();
  // toggleMark works on the table's current record, so the table has to be moved to the grid's row
  // first.
  if (recNo == 0 || !slc_->goTo(recNo).isOk()) return;
  const xb::Status marked = toggleMark(*slc_, token_);
  if (!marked.isOk()) {
    ShowError(marked.message());
    // After a failed toggle the selection stays on the same shop, so the operator can try again.
    refresh(recNo);
    return;
  }
  const int row = model_->rowOf(recNo);
  model_->refresh();
  // The next row is capped at the last one. With 10 rows, Enter on row 9 gives min(10, 9) and
  // stays on row 9.
  grid_->setCurrentIndex(model_->index(std::min(row + 1, model_->rowCount() - 1), 0));
  showCounter();
}

void TFormCorpSMS::ClearClick() {
  const uint32_t recNo = currentRecNo();
  drawToken();
  refresh(recNo);
}

void TFormCorpSMS::SeekClick() {
  TFormCorpSeek seek(context_, this);
  // A result of 0 means no shop was chosen, and the selection then stays where it was.
  if (seek.exec() == QDialog::Accepted && seek.ResultRecNo) refresh(seek.ResultRecNo);
}

// The sort window works on this window's own table. The record number is taken beforehand because
// row positions can change, and the refresh runs however the sort window was closed.
void TFormCorpSMS::SortClick() {
  const uint32_t recNo = currentRecNo();
  TFormCorpSort sort(*slc_, this);
  sort.exec();
  refresh(recNo);
}

// The F9 key reaches this method even when its button is disabled, so the missing sender is tested
// here as well.
void TFormCorpSMS::SendClick() {
  if (!sender_ || !slc_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  // The marked shops; when none is marked, every shop, without a question.
  xb::Status filtered = slc_->setFilter(selectedFilter(token_));
  // The count decides between the two cases: with 3 marked shops the filter stays and the sender
  // gets those 3, with 0 the filter is lifted. If setting the filter or counting fails, nothing is
  // sent.
  uint32_t marked = 0;
  if (filtered.isOk()) filtered = slc_->countWhere(selectedFilter(token_), &marked);
  if (filtered.isOk() && marked == 0) filtered = slc_->setFilter("");
  if (!filtered.isOk()) {
    ShowError(filtered.message());
  } else {
    SmsSendRequest request;
    // The request only borrows the table, which this window keeps owning. The sender walks it
    // under the filter set above, so the filter must stay in place until sender_ returns.
    request.dataSet = slc_.get();
    request.nameField = "SLC08";
    request.phoneField = "SLM12";
    request.initialMessage = cp949::fromUtf8Lossy("[[성명]] 메세지를 적으세요.");
    sender_(this, request);
  }
  (void)slc_->setFilter("");
  // The filter is lifted before this refresh, so the grid lists every shop again and the earlier
  // record can be found.
  refresh(recNo);
}

bool TFormCorpSMS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Returning true consumes the key press, so neither the view nor the dialog acts on Enter as
      // well.
      MarkCurrent();
      return true;
    }
  }
  // By the time a key is released, the view has already moved its current row, so the counter
  // reads the new position.
  if (watched == grid_ && event->type() == QEvent::KeyRelease) showCounter();
  return QDialog::eventFilter(watched, event);
}

// Receives the function keys the grid leaves unhandled. Other keys go to QDialog, which keeps
// Escape closing the window.
void TFormCorpSMS::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      SeekClick();
      return;
    case Qt::Key_F6:
      SortClick();
      return;
    case Qt::Key_F9:
      SendClick();
      return;
    case Qt::Key_F12:
      ClearClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Accepting, rejecting and closing the window all end here, so the position is saved and the table
// closed on each of these ways out.
void TFormCorpSMS::done(int result) {
  FormPositionSave(this, "SLCorpSMS", 130, 2);
  slc_->close();
  QDialog::done(result);
}
