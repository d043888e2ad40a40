// The driver register window.
#include "dispatch/drivers/uDRDriver.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/postcode/xPostCode.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/CodeTables.h"
#include "data/tables/DriverTables.h"
#include "dispatch/drivers/DriverRegister.h"
#include "dispatch/drivers/uDRDriverHistory.h"
#include "dispatch/drivers/uDRDriverSeek.h"
#include "dispatch/drivers/uDRDriverSort.h"
#include "dispatch/drivers/uDRPrt01.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// An edit of the panel: its field, caption, width in bytes and edit mask.
struct DriverEditSpec {
  const char* field;
  const char* caption;
  // Counted in CP949 bytes, where a Hangul syllable takes two: 10 bytes hold five syllables.
  int bytes;
  // Left empty, the edit gets no text format.
  const char* mask = "";
};
// The order sets the place in the panel, two edits to a line. Each field listed in
// kDriverFieldMembers needs a row here, because putFields and takeFields look the edit up with
// at(), which throws if it is absent.
const DriverEditSpec kDriverEdits[] = {{"DRN01", "직원번호", 10},
                                       {"DRN02", "등록일자", 10, "9999.99.99"},
                                       {"DRN03", "성    명", 10},
                                       {"DRN04", "차    종", 20},
                                       {"DRN05", "차량번호", 20},
                                       {"DRN06", "휴 대 폰", 14},
                                       {"DRN07", "면허번호", 20},
                                       {"DRN08", "적성검사", 20},
                                       {"DRN09", "주민번호", 14, "999999-9999999"},
                                       {"DRN31", "우편번호", 7, "999-999"},
                                       {"DRN32", "주    소", 40},
                                       {"DRN33", "", 40},
                                       {"DRN34", "전화번호", 14, "####-#########"},
                                       {"DRN40", "입금액", 2, "99"}};

// Which edit shows which value of the panel.
const std::pair<const char*, std::string DriverFields::*> kDriverFieldMembers[] = {
    {"DRN01", &DriverFields::number},    {"DRN02", &DriverFields::registered},
    {"DRN03", &DriverFields::name},      {"DRN04", &DriverFields::car},
    {"DRN05", &DriverFields::carNumber}, {"DRN06", &DriverFields::mobile},
    {"DRN07", &DriverFields::licence},   {"DRN08", &DriverFields::aptitude},
    {"DRN09", &DriverFields::resident},  {"DRN31", &DriverFields::zip},
    {"DRN32", &DriverFields::address1},  {"DRN33", &DriverFields::address2},
    {"DRN34", &DriverFields::phone},     {"DRN40", &DriverFields::percent}};

// The command buttons: key, caption and hint.
struct DriverCommandSpec {
  // Also the index into commands_ and the key that a click sends to onKey, so a new command needs
  // a matching entry there.
  int key;
  const char* caption;
  const char* hint;
};
const DriverCommandSpec kDriverCommands[] = {
    {Qt::Key_F2, "신규[F2]", "새로운 드라이버를 추가합니다."},
    {Qt::Key_F3, "수정[F3]", "현재위치의 드라이버정보를 변경합니다."},
    {Qt::Key_F4, "삭제[F4]", "현재 위치의 드라이버정보를 삭제합니다."},
    {Qt::Key_F5, "찾기[F5]", "특정위치의 드라이버위치로 이동합니다."},
    {Qt::Key_F6, "정렬[F6]", "화면에 나타나는 자료의 정렬순서를 변경합니다."},
    {Qt::Key_F7, "인쇄[F7]", "전체 드라이버목록을 프린터로 인쇄합니다."},
    {Qt::Key_F9, "문자[F9]", "선택된 자료만을 문자메세지로 보냅니다."},
    {Qt::Key_F11, "운행이력[F11]", "현재 위치의 드라이버에 대한 운행이력을 보여줍니다."}};

// orderColumn refers to these columns by position: 0 is DRN01, 1 is DRN03 and 5 is DRN02.
// Inserting or moving a column means adjusting it too.
std::vector<TableColumn> registerColumns() {
  return {{"DRN01", QStringLiteral("직원번호"), 8},
          {"DRN03", QStringLiteral("성    명"), 10},
          {"DRN21", QStringLiteral("접수일자"), 10},
          {"DRN22", QStringLiteral("시간"), 5},
          amountColumn("DRN40", QStringLiteral("입금액(%)"), 8),
          {"DRN02", QStringLiteral("등록일자"), 10},
          {"DRN04", QStringLiteral("차종"), 12},
          {"DRN05", QStringLiteral("차량번호"), 12},
          {"DRN34", QStringLiteral("전화번호"), 13},
          {"DRN06", QStringLiteral("휴대폰"), 13},
          {"DRN07", QStringLiteral("면허번호"), 14},
          {"DRN08", QStringLiteral("적성검사"), 12},
          {"DRN09", QStringLiteral("주민등록번호"), 14},
          {"DRN23", QStringLiteral("도착"), 5},
          {"DRN31", QStringLiteral("우편번호"), 7},
          {"DRN32", QStringLiteral("주소(시구동)"), 20},
          {"DRN33", QStringLiteral("주소(번지,호)"), 20}};
}

// The list column of each order: number, registration date, name.
int orderColumn(int order) { return order == 2 ? 5 : order == 3 ? 1 : 0; }

QString toScreen(std::string_view cp949Text) { return cp949::toQString(cp949Text); }

}  // namespace

// Builds the widgets only; the table is opened on the first show.
TFormDRDriver::TFormDRDriver(AppContext& context, DriverRegisterLinks links, QWidget* parent)
    : PlacedDialog("DRDriver", parent), context_(context), links_(std::move(links)) {
  setObjectName(QStringLiteral("FormDRDriver"));
  setWindowTitle(QStringLiteral("드라이버 자료관리"));
  head_ = new QLabel;
  head_->setObjectName(QStringLiteral("LabelHead"));
  position_ = new QLabel;
  position_->setObjectName(QStringLiteral("LabelPosition"));
  model_ = std::make_unique<HighlightModel>(drn_, registerColumns());
  grid_ = makeRowGrid(model_.get());
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  connect(grid_, &QTableView::doubleClicked, this, &TFormDRDriver::ChangeDriver);
  // The table cursor follows the grid's row in every mode, but the panel is reloaded only while
  // browsing, because a reload would overwrite what is being typed.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    syncFromGrid();
    if (mode_ == Mode::Browse) showDriver();
  });

  panel_ = new QWidget;
  auto* form = new QGridLayout(panel_);
  int at = 0;
  for (const DriverEditSpec& spec : kDriverEdits) {
    auto* e = new TxEdit;
    e->setObjectName(QStringLiteral("xEdit%1").arg(QLatin1String(spec.field)));
    e->SetMaxLength(spec.bytes);
    if (*spec.mask) e->SetTextFormat(spec.mask);
    edits_[spec.field] = e;
    form->addWidget(new QLabel(QString::fromUtf8(spec.caption)), at / 2, (at % 2) * 2);
    form->addWidget(e, at / 2, (at % 2) * 2 + 1);
    ++at;
  }
  form->addWidget(new QLabel(QStringLiteral("(운행요금의 퍼센트%)")), at / 2, 2);
  edits_["DRN06"]->SetEntrySelection(2, 12);
  edits_["DRN09"]->SetEntrySelection(2, 12);
  edits_["DRN34"]->SetEntrySelection(5, 10);
  // Enter in the postcode and address boxes starts the postcode lookup in onKey, so the boxes' own
  // Enter handling is switched off.
  for (const char* field : {"DRN31", "DRN32"}) edits_[field]->SetKeyEnter(false);
  memo_ = new QPlainTextEdit;
  memo_->setObjectName(QStringLiteral("DBMemo1"));
  form->addWidget(memo_, at / 2 + 1, 0, 1, 4);
  save_ = new QPushButton(QStringLiteral("저장[F12]"));
  save_->setObjectName(QStringLiteral("BitBtnSave"));
  save_->setToolTip(QStringLiteral("현재화면의 내용을 저장합니다."));
  cancel_ = new QPushButton(QStringLiteral("취소[Esc]"));
  cancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  cancel_->setToolTip(QStringLiteral("저장하지 않고 복귀합니다."));
  connect(save_, &QPushButton::clicked, this, &TFormDRDriver::SaveDriver);
  connect(cancel_, &QPushButton::clicked, this, &TFormDRDriver::CancelEdit);

  auto* commands = new QHBoxLayout;
  for (const DriverCommandSpec& c : kDriverCommands) {
    auto* b = new QPushButton(QString::fromUtf8(c.caption));
    b->setToolTip(QString::fromUtf8(c.hint));
    b->setAutoDefault(false);
    // Clicking a command leaves the focus where it was, normally in the list.
    b->setFocusPolicy(Qt::NoFocus);
    commands_[c.key] = b;
    commands->addWidget(b);
    const int key = c.key;
    connect(b, &QPushButton::clicked, this, [this, key] {
      // A click is turned into the command's key press, so mouse and keyboard share one path. The
      // null target matches none of the edits that onKey compares with.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      onKey(nullptr, &press);
    });
  }
  commands->addStretch();
  auto* heads = new QHBoxLayout;
  heads->addWidget(head_);
  heads->addWidget(position_);
  heads->addStretch();
  heads->addWidget(save_);
  heads->addWidget(cancel_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(commands);
  all->addLayout(heads);
  all->addWidget(grid_, 1);
  all->addWidget(new QLabel(QStringLiteral(
      "참고: 백오더 업체인 경우 성명란에 백)업체명으로 입력하시면 관리가 편리합니다.")));
  all->addWidget(panel_);
  resize(1000, 700);
  loadPosition(100, 2);
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) { return onKey(target, key); });
}

TFormDRDriver::~TFormDRDriver() = default;

void TFormDRDriver::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The table is opened on the first show only; a later show keeps the open table and its
  // position.
  if (std::exchange(shown_, true)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = DRNTableOpen(drn_, context_.dataFolder());
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    return;
  }
  drn_.setOrder("DRN01");
  (void)drn_.goBottom();
  // Starts on the last driver in number order, or without a selection when the table is empty.
  refreshList(drn_.eof() ? 0 : drn_.recNo());
  setMode(Mode::Browse);
}

void TFormDRDriver::done(int result) {
  // Detaches the view first, so that it cannot read rows from the closed table.
  grid_->setModel(nullptr);
  drn_.close();
  PlacedDialog::done(result);
}

// Gives null for a field that has no edit in the panel.
TxEdit* TFormDRDriver::edit(const std::string& field) const {
  auto it = edits_.find(field);
  return it == edits_.end() ? nullptr : it->second;
}
QString TFormDRDriver::headText() const { return head_->text(); }
QString TFormDRDriver::positionText() const { return position_->text(); }

// The one place that switches between browsing and editing: the list and commands are enabled
// exactly when the panel and its save and cancel buttons are not.
void TFormDRDriver::setMode(Mode mode) {
  mode_ = mode;
  const bool editing = mode != Mode::Browse;
  head_->setText(mode == Mode::New      ? QStringLiteral("신규입력")
                 : mode == Mode::Change ? QStringLiteral("자료수정")
                                        : QStringLiteral("자료조회"));
  grid_->setEnabled(!editing);
  for (auto& [key, button] : commands_) button->setEnabled(!editing);
  // Comes after the loop because it narrows what the loop has set: messaging also needs a sender
  // in links_.
  commands_[Qt::Key_F9]->setEnabled(!editing && bool(links_.sender));
  panel_->setEnabled(editing);
  memo_->setReadOnly(!editing);
  memo_->setStyleSheet(editing ? QStringLiteral("color: white; background: blue;") : QString());
  for (auto& [field, e] : edits_)
    e->setStyleSheet(editing ? QStringLiteral("background: white;") : QString());
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  // Returning to Browse reloads the panel from the table. This is how a cancelled edit is
  // discarded and how a saved driver shows its stored values.
  if (!editing) showDriver();
}

// Rereads the rows, marks the column of the active order and selects the given record; 0 keeps the
// record the cursor is on. Nothing is selected at the end of the file or when the record is not
// listed.
void TFormDRDriver::refreshList(uint32_t recNo) {
  model_->refresh();
  markOrderColumn();
  if (recNo != 0) (void)drn_.goTo(recNo);
  const int row = drn_.eof() ? -1 : model_->rowOf(drn_.recNo());
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, orderColumn(drn_.order())));
}

void TFormDRDriver::markOrderColumn() { model_->setHighlightedColumn(orderColumn(drn_.order())); }

void TFormDRDriver::syncFromGrid() {
  // Record number 0 means the grid has no current row; the cursor then stays where it is.
  if (const uint32_t recNo = model_->recNo(grid_->currentIndex().row()); recNo != 0)
    (void)drn_.goTo(recNo);
}

// Moves the cursor to the grid's row before answering, so callers can read drn_ fields right after
// a non-zero result. Gives 0 at the end of the file or on a deleted record.
uint32_t TFormDRDriver::currentRecord() {
  syncFromGrid();
  return drn_.eof() || drn_.deleted() ? 0 : drn_.recNo();
}

void TFormDRDriver::goToRecord(uint32_t recNo) {
  refreshList(recNo);
  // Called explicitly because the grid signals only a change of row; if the record sits in the row
  // already current, the panel would not be reloaded.
  showDriver();
}

void TFormDRDriver::showDriver() {
  const bool row = currentRecord() != 0;
  position_->setText(
      QStringLiteral("%1 / %2").arg(row ? drn_.keyPosition() : 0).arg(RecordCount(drn_, false)));
  // Without a current driver the panel is emptied and the position starts with 0.
  putFields(row ? driverFieldsOf(drn_) : DriverFields{});
}

void TFormDRDriver::putFields(const DriverFields& f) {
  for (const auto& [field, member] : kDriverFieldMembers) edits_.at(field)->SetText(f.*member);
  memo_->setPlainText(toScreen(f.memo));
}

DriverFields TFormDRDriver::takeFields() const {
  DriverFields f;
  // Takes the boxes' StoredText, while the memo is converted from Unicode to CP949; characters
  // that CP949 lacks do not survive this.
  for (const auto& [field, member] : kDriverFieldMembers) f.*member = edits_.at(field)->StoredText();
  f.memo = cp949::fromQStringLossy(memo_->toPlainText());
  return f;
}

// Fills the panel with a proposal and writes nothing to the table; the record is created in
// SaveDriver.
void TFormDRDriver::NewDriver() {
  if (mode_ != Mode::Browse || !drn_.isOpen()) return;
  putFields(
      newDriverFields(context_.now().date().toString(QStringLiteral("yyyy.MM.dd")).toStdString()));
  // Finding the next number needs the order DRN01 and may move the cursor, so the user's record
  // and order are remembered here and restored below.
  const uint32_t recNo = drn_.recNo();
  const int order = drn_.order();
  drn_.setOrder("DRN01");
  // Right-aligned in ten places: "123" becomes seven spaces and "123".
  edits_["DRN01"]->SetText(PadLeft(NextCodeByTag(drn_, "DRN01", "DRN01"), 10, ' '));
  drn_.setOrder(order);
  (void)drn_.goTo(recNo);
  setMode(Mode::New);
  edits_["DRN01"]->setFocus();
}

void TFormDRDriver::ChangeDriver() {
  if (mode_ != Mode::Browse || currentRecord() == 0) return;
  // Reloads the panel from the table, so the edit starts from the stored values.
  showDriver();
  setMode(Mode::Change);
  edits_["DRN03"]->setFocus();
}

void TFormDRDriver::SaveDriver() {
  if (mode_ == Mode::Browse) return;
  // Record number 0 tells saveDriver to add a driver. For a change, the grid has been disabled
  // since editing began, so its row is still the driver being edited.
  const uint32_t recNo = mode_ == Mode::New ? 0 : currentRecord();
  if (mode_ == Mode::Change && recNo == 0) return;
  DriverFields f = takeFields();
  DriverSaveResult r;
  xb::Status s =
      saveDriver(drn_, context_.dataFolder(), context_.operatingDate(), f, recNo, false, &r);
  // A number already in use is reported through r.duplicate with a good status. Nothing is forced
  // at first: on No the user is back in the panel with the input intact, and on Yes the second
  // call passes true to have a new number assigned.
  if (s && r.duplicate) {
    if (!ConfirmYesNo(QStringLiteral("고객번호는\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 "
                                     "자동으로 부여한 후\r저장하겠습니까 ?\r")))
      return;
    s = saveDriver(drn_, context_.dataFolder(), context_.operatingDate(), f, recNo, true, &r);
  }
  // On failure the mode stays as it is, so the typed values are kept for another try.
  if (!s) {
    ShowError(s.message());
    return;
  }
  // Selecting the saved record comes before the switch to Browse, whose reload then shows that
  // record.
  refreshList(r.recNo);
  setMode(Mode::Browse);
  grid_->setFocus();
}

void TFormDRDriver::CancelEdit() {
  if (mode_ == Mode::Browse) return;
  setMode(Mode::Browse);
  grid_->setFocus();
}

void TFormDRDriver::DeleteDriver() {
  if (mode_ != Mode::Browse || currentRecord() == 0) return;
  // Number and record are taken before the question, and the deletion uses these copies rather
  // than the cursor.
  const std::string number = drn_.getString("DRN01");
  const uint32_t recNo = drn_.recNo();
  if (!ConfirmYesNo(toScreen(cp949::fromUtf8Lossy("관리번호: ") + number + "\r" +
                             cp949::fromUtf8Lossy("성      명: ") + drn_.getString("DRN03") +
                             "\r\r" + cp949::fromUtf8Lossy("확실히 삭제하겠습니까?"))))
    return;
  if (xb::Status s = deleteDriver(drn_, recNo, number); !s) ShowError(s.message());
  (void)drn_.goTo(recNo);
  (void)drn_.skip();
  // The driver after the deleted one becomes current; if the last one was deleted, the skip
  // reaches the end and the new last driver is chosen.
  if (drn_.eof()) (void)drn_.goBottom();
  refreshList(drn_.eof() ? 0 : drn_.recNo());
  showDriver();
}

void TFormDRDriver::FindDriver() {
  if (mode_ != Mode::Browse || !drn_.isOpen()) return;
  TFormDRDriverSeek seek(context_, this);
  // A record number of 0 means the search ended without a driver, and the list stays put.
  if (seek.exec() == QDialog::Accepted && seek.ResultRecNo != 0) goToRecord(seek.ResultRecNo);
}

void TFormDRDriver::SortDrivers() {
  if (mode_ != Mode::Browse || !drn_.isOpen()) return;
  const uint32_t recNo = currentRecord();
  // The dialog works directly on drn_ and can change its order. The record number remembered above
  // keeps the same driver selected, now in its new row, and refreshList marks the new order's
  // column.
  TFormDRDriverSort sort(drn_, this);
  sort.exec();
  refreshList(recNo);
  showDriver();
}

void TFormDRDriver::PrintDrivers() {
  if (mode_ != Mode::Browse || !drn_.isOpen()) return;
  const uint32_t recNo = currentRecord();
  TDRPrt01 print;
  // Printing uses the register's own table and moves its cursor, which is why the record is
  // remembered before and selected again after.
  print.Table = &drn_;
  print.DataFolder = context_.dataFolder();
  print.RangeChoice = true;
  print.PrintDriverRegister(QStringLiteral("드라이버 관리대장"));
  refreshList(recNo);
  showDriver();
  activateWindow();
}

void TFormDRDriver::SendMessage() {
  if (mode_ != Mode::Browse || !links_.sender || currentRecord() == 0) return;
  const std::string mobile = TrimStr(drn_.getString("DRN06"));
  // A number of four characters or fewer, such as "010-", is refused before the sender is opened.
  if (mobile.size() <= 4) {
    ShowInfo(toScreen(cp949::fromUtf8Lossy("드라이버 : ") + drn_.getString("DRN03") + "\r" +
                      cp949::fromUtf8Lossy("핸드폰번호 : ") + mobile + "\r\r" +
                      cp949::fromUtf8Lossy("핸드폰 번호가 정확하지 않습니다. 확인요망")));
    return;
  }
  SmsSendRequest r;
  r.dataSet = &drn_;
  r.directMode = true;
  r.nameField = "DRN03";
  r.phoneField = "DRN06";
  r.callbackNumber = "01";
  r.initialMessage = cp949::fromUtf8Lossy("메세지");
  links_.sender(this, r);
  // The sender works on drn_ itself, so the list follows to the record on which it left the
  // cursor.
  goToRecord(r.dataSet->recNo());
}

void TFormDRDriver::ShowHistory() {
  if (mode_ != Mode::Browse || currentRecord() == 0) return;
  // The panel can supply the name because in Browse it shows the current driver.
  TFormDRDriverHistory history(context_, edits_["DRN03"]->Text(), links_.adminCheck, this);
  history.exec();
}

// With byZip the lookup starts from the postcode box, otherwise from the address box. If it ends
// without a choice, the phone number is left alone.
void TFormDRDriver::LookUpPostcode(bool byZip) {
  if (mode_ == Mode::Browse) return;
  TxEdit* zip = edits_["DRN31"];
  TxEdit* address = edits_["DRN32"];
  TxEdit* phone = edits_["DRN34"];
  TxPostCode directory(context_, POSTCODETableOpen, this);
  if (!directory.LookUpInto(zip, address, byZip)) return;
  // Swaps only the area code: the mask ####-######### puts four places and a dash before the local
  // number, which is kept from position 6 on.
  phone->SetText(TrimStr(directory.DDD) + "-" + SubStr(phone->Text(), 6, 14));
}

bool TFormDRDriver::onKey(QObject* target, QKeyEvent* key) {
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // While editing, the function keys of the list are not acted on; keys not named here return
  // false and reach the boxes. Escape therefore ends the edit first and closes the window only
  // from Browse.
  if (mode_ != Mode::Browse) {
    if (enter && (target == edits_["DRN32"] || target == edits_["DRN31"])) {
      LookUpPostcode(target == edits_["DRN31"]);
      return true;
    }
    if (key->key() == Qt::Key_F12) {
      SaveDriver();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      CancelEdit();
      return true;
    }
    return false;
  }
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return runKeyAction({{Qt::Key_F2, [this] { NewDriver(); }},
                       {Qt::Key_F3, [this] { ChangeDriver(); }},
                       {Qt::Key_F4, [this] { DeleteDriver(); }},
                       {Qt::Key_F5, [this] { FindDriver(); }},
                       {Qt::Key_F6, [this] { SortDrivers(); }},
                       {Qt::Key_F7, [this] { PrintDrivers(); }},
                       {Qt::Key_F9, [this] { SendMessage(); }},
                       {Qt::Key_F11, [this] { ShowHistory(); }}},
                      key->key());
}
