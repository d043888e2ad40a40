// The postcode directory window; see uPostMain.h.
#include "common/postcode/uPostMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/NextRow.h"
#include "common/grids/RowGrid.h"
#include "common/postcode/PostcodeMaintenance.h"
#include "common/postcode/uPostSeek.h"
#include "common/xModuleSettings.h"
#include "common/xProgress.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs the directory window as a set of modes over one table, which is opened at the first show
// and closed in done(). The commands start only from Browse; each sets its own mode, does its work
// and returns through browse(), or, for an edit, waits for Save() or Cancel(). The grid, the edits
// and the commands share the table's current record, so code that needs a certain row first goes
// there with currentRow() or goTo(). After rows or their order change, the model is refreshed
// before a record is selected, because selection looks the record up in the model.
constexpr const char* kMainPositionKey = "PostMain";
constexpr const char* kAutoFillOption = "POSTAUTO";
constexpr const char* kAutoNextOption = "POSTMODI";

// Without focus or auto-default, a button neither takes the keyboard from the grid and the edits
// nor answers Enter.
QPushButton* postCommand(const QString& text, const QString& hint) {
  auto* b = new QPushButton(text);
  b->setToolTip(hint);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A length of 0 sets no limit; the postcode edit uses this and leaves its shape to the format.
TxEdit* postEdit(int bytes, const char* format = "") {
  auto* e = new TxEdit;
  e->SetTextFormat(format);
  if (bytes > 0) e->SetMaxLength(bytes);
  return e;
}

void paintBase(TxEdit* e, const QColor& colour) {
  QPalette palette = e->palette();
  palette.setColor(QPalette::Base, colour);
  e->setPalette(palette);
}

}  // namespace

// Only builds the widgets; the table the model refers to stays closed until showEvent().
TFormPostMain::TFormPostMain(AppContext& context, TableOpener openDirectory, QWidget* parent)
    : QDialog(parent), context_(context), open_(std::move(openDirectory)) {
  setObjectName(QStringLiteral("FormPostMain"));
  setWindowTitle(QStringLiteral("전국우편번호"));

  model_ = new HighlightModel(table_,
                              {{"ZIPCODE", QStringLiteral("우편번호"), 9},
                               {"ETC", QStringLiteral("행정단위주소"), 50},
                               {"DDD", QStringLiteral("DDD"), 5}},
                              this);
  grid_ = makeRowGrid(model_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TFormPostMain::Change);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    // Outside Browse a change of selection must not replace the text being typed.
    if (mode_ == Mode::Browse) showRow();
  });

  heading_ = new QLabel;
  position_ = new QLabel;
  add_ =
      postCommand(QStringLiteral("신규입력[F2]"), QStringLiteral("새로운 우편번호를 입력합니다."));
  change_ = postCommand(QStringLiteral("자료수정[F3]"),
                        QStringLiteral("현재 커저위치의 우편번호를 변경합니다."));
  delete_ = postCommand(QStringLiteral("자료삭제[F4]"),
                        QStringLiteral("현재 커저위치의 우편번호를 삭제합니다."));
  find_ = postCommand(QStringLiteral("자료찾기[F5]"),
                      QStringLiteral("우편번호,주소로 원하는 위치로 이동합니다."));
  rebuild_ = postCommand(QStringLiteral("자료정리[F7]"),
                         QStringLiteral("지역번호(DDD)와 행정단위주소를 재구성합니다."));
  close_ = postCommand(QStringLiteral("닫기[Esc]"), QStringLiteral("현재 창을 닫습니다."));
  save_ = postCommand(QStringLiteral("저장[F12]"), {});
  cancel_ = postCommand(QStringLiteral("취소[Esc]"), {});
  connectClicks<TFormPostMain>(this, {{add_, &TFormPostMain::Add},
                                      {change_, &TFormPostMain::Change},
                                      {delete_, &TFormPostMain::Delete},
                                      {find_, &TFormPostMain::Find},
                                      {rebuild_, &TFormPostMain::Rebuild},
                                      {close_, &QDialog::reject},
                                      {save_, &TFormPostMain::Save},
                                      {cancel_, &TFormPostMain::Cancel}});

  auto* sortBox = new QGroupBox(QStringLiteral("정렬순서"));
  byZip_ = new QRadioButton(QStringLiteral("우편번호순"));
  byAddress_ = new QRadioButton(QStringLiteral("주소순"));
  // Checked before toggled is connected: applySort() would otherwise run now and reach edits that
  // are created further down.
  byZip_->setChecked(true);
  auto* sortRow = new QHBoxLayout(sortBox);
  sortRow->addWidget(byZip_);
  sortRow->addWidget(byAddress_);
  // One signal covers both buttons: they exclude each other within the box, so either choice
  // toggles this one exactly once.
  connect(byZip_, &QRadioButton::toggled, this, [this] { applySort(); });

  code_ = postEdit(0, "###-###");
  ddd_ = postEdit(3);  // the field holds three: a fourth character would be cut
  SetUpperCaseInput(ddd_);
  sido_ = postEdit(4);
  gugun_ = postEdit(13);
  dong_ = postEdit(43);
  bunji_ = postEdit(17);
  editGroup_ = new QGroupBox(QStringLiteral("자료처리"));
  auto* edits = new QGridLayout(editGroup_);
  edits->addWidget(new QLabel(QStringLiteral("우편번호")), 0, 0);
  edits->addWidget(code_, 0, 1);
  edits->addWidget(new QLabel(QStringLiteral("D.D.D")), 0, 2);
  edits->addWidget(ddd_, 0, 3);
  edits->addWidget(new QLabel(QStringLiteral("주    소")), 1, 0);
  auto* address = new QHBoxLayout;
  for (TxEdit* e : {sido_, gugun_, dong_, bunji_}) address->addWidget(e);
  edits->addLayout(address, 1, 1, 1, 3);

  autoFill_ = new QCheckBox(QStringLiteral("자동입력기능"));
  autoNext_ = new QCheckBox(QStringLiteral("자동수정기능"));
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {add_, change_, delete_, find_, rebuild_, close_}) commands->addWidget(b);
  auto* editButtons = new QHBoxLayout;
  editButtons->addWidget(position_, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{autoFill_, autoNext_, save_, cancel_})
    editButtons->addWidget(w);
  auto* top = new QHBoxLayout;
  top->addWidget(heading_, 1);
  top->addWidget(sortBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addWidget(editGroup_);
  layout->addLayout(editButtons);
  layout->addLayout(commands);
  resize(760, 560);
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) { return handleKey(key->key()); });
  keepFormPosition(this, kMainPositionKey, 120, 12);
}

TFormPostMain::~TFormPostMain() = default;

void TFormPostMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event at each showing, so the flag keeps the table from being opened again.
  if (opened_) return;
  opened_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  autoFill_->setChecked(FoundSettingLoad(context_.programLogFolder(), kAutoFillOption) == 1);
  autoNext_->setChecked(FoundSettingLoad(context_.programLogFolder(), kAutoNextOption) == 1);
  xb::Status opened = open_(table_, context_.dataFolder());
  // Gives applySort() a record to fall back on while the grid has no current row yet.
  if (opened) (void)table_.goTop();
  applySort();
  browse();
  QApplication::restoreOverrideCursor();
  // Told last, when the wait cursor is gone and browse() has already disabled the commands that
  // need a table.
  if (!opened) ShowError(opened.message());
}

QString TFormPostMain::heading() const { return heading_->text(); }

void TFormPostMain::setMode(Mode mode) {
  // Indexed by the value of Mode, so the texts must keep the order of its enumerators: New is 1
  // and takes the second one.
  static const char* const headings[] = {"자료조회", "신규입력", "자료수정",
                                         "자료삭제", "자료찾기", "자료정리"};
  mode_ = mode;
  heading_->setText(QString::fromUtf8(headings[int(mode)]));
}

void TFormPostMain::browse() {
  setMode(Mode::Browse);
  // After a failed open the window can still be closed, but every command that works on rows stays
  // disabled.
  const bool usable = table_.isOpen();
  grid_->setEnabled(true);
  for (QPushButton* b : {add_, change_, delete_, find_, rebuild_}) b->setEnabled(usable);
  close_->setEnabled(true);
  for (TxEdit* e : {code_, ddd_, sido_, gugun_, dong_, bunji_})
    paintBase(e, QColor(0xCC, 0xEE, 0xFF));
  editGroup_->setEnabled(false);
  save_->setEnabled(false);
  cancel_->setEnabled(false);
  grid_->setFocus();
}

// Disabling the grid holds the selection still during an edit. Find() uses this mode change too,
// to lock the window behind its dialog; Save() refuses to work in that mode.
void TFormPostMain::editMode(Mode mode) {
  setMode(mode);
  grid_->setEnabled(false);
  for (QPushButton* b : {add_, change_, delete_, find_, rebuild_, close_}) b->setEnabled(false);
  for (TxEdit* e : {code_, ddd_, sido_, gugun_, dong_, bunji_}) paintBase(e, Qt::white);
  editGroup_->setEnabled(true);
  save_->setEnabled(true);
  cancel_->setEnabled(true);
  code_->setFocus();
  code_->selectAll();
}

uint32_t TFormPostMain::currentRow() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // The grid can be older than the table, so a row deleted since the last refresh counts as none.
  // The table has moved to it all the same; callers that get 0 must not use its current record.
  if (recNo == 0 || !table_.goTo(recNo) || table_.deleted()) return 0;
  return recNo;
}

// A record that is no longer in the grid, or 0, falls back to the first row; an empty grid selects
// nothing.
void TFormPostMain::selectRecord(uint32_t recNo) {
  const int row = model_->rowOf(recNo);
  if (row >= 0)
    grid_->selectRow(row);
  else if (model_->rowCount() > 0)
    grid_->selectRow(0);
  // Called directly because the selection signal is not enough: it is ignored outside Browse, and
  // none comes when the row was already current.
  showRow();
}

void TFormPostMain::showRow() {
  // currentRow() also puts the table on the row, which the reading and keyPosition() below depend
  // on. For the third of 50 keys the label shows "3 / 50"; without a row it shows "0 / 50" and the
  // edits are emptied.
  const bool hasRow = currentRow() != 0;
  const PostcodeRow row = hasRow ? readPostcodeRow(table_) : PostcodeRow{};
  const uint32_t position = hasRow ? table_.keyPosition() : 0;
  position_->setText(QString::number(position) + QStringLiteral(" / ") +
                     QString::number(table_.isOpen() ? table_.keyCount() : 0));
  showEdits(row);
}

void TFormPostMain::showEdits(const PostcodeRow& row) {
  code_->SetText(row.zip);
  sido_->SetText(row.sido);
  gugun_->SetText(row.gugun);
  dong_->SetText(row.dong);
  bunji_->SetText(row.bunji);
  ddd_->SetText(row.ddd);
}

void TFormPostMain::applySort() {
  const bool byAddress = byAddress_->isChecked();
  // Noted before the order changes, so that the same record stays selected at its new place in the
  // grid.
  const uint32_t recNo = currentRow();
  if (table_.isOpen()) table_.setOrder(byAddress ? kPostcodeAddressOrder : kPostcodeZipOrder);
  // The numbers are the model's columns: 1 is ETC and 0 is ZIPCODE, so the highlight follows the
  // sort.
  model_->setHighlightedColumn(byAddress ? 1 : 0);
  model_->refresh();
  // Without a usable grid row, as at the first show, the table's own position decides; at eof or
  // with a closed table 0 selects the first row, if there is one.
  selectRecord(recNo != 0 ? recNo : (table_.isOpen() && !table_.eof() ? table_.recNo() : 0));
}

void TFormPostMain::Add() {
  if (mode_ != Mode::Browse || !table_.isOpen()) return;
  // A directory without a current row can still take a new one; the parts then start from an empty
  // PostcodeRow.
  const PostcodeRow current = currentRow() != 0 ? readPostcodeRow(table_) : PostcodeRow{};
  const PostcodeRow row = newPostcodeRow(current, autoFill_->isChecked());
  editMode(Mode::New);
  showEdits(row);
  // The selection is made again here because showEdits() has just replaced the text that
  // editMode() selected.
  if (autoFill_->isChecked())
    code_->setSelection(4, 3);  // the three blanks after the dash
  else
    code_->selectAll();
}

void TFormPostMain::Change() {
  if (mode_ != Mode::Browse) return;
  // Save() returns to this record by number, whatever the table has been moved to in the meantime.
  editRecNo_ = currentRow();
  if (editRecNo_ == 0) return;
  editMode(Mode::Change);
}

void TFormPostMain::Save() {
  if (mode_ != Mode::New && mode_ != Mode::Change) return;
  // Filled by position, so the order must match the members of PostcodeRow: the area code comes
  // last although the window shows it beside the postcode.
  const PostcodeRow row{code_->Text(), sido_->Text(),  gugun_->Text(),
                        dong_->Text(), bunji_->Text(), ddd_->Text()};
  const bool adding = mode_ == Mode::New;
  uint32_t next = 0;
  if (!adding) {
    // The row being changed, even when another PC has deleted it since:
    // the write then tells so.
    if (xb::Status s = table_.goTo(editRecNo_); !s) {
      ShowError(s.message());
      return;
    }
    if (autoNext_->isChecked()) {
      // The following row is looked up before the write, because a changed postcode or address can
      // move the row elsewhere in the current order and give it another neighbour. The table then
      // has to go back, since savePostcodeRow() writes whichever row is current.
      next = nextRecNo(table_);
      (void)table_.goTo(editRecNo_);
    }
  }
  if (xb::Status s = savePostcodeRow(table_, row, adding); !s) {
    ShowError(s.message());
    // Returning without browse() keeps the edit mode and the typed text, so the operator can
    // correct it or try again.
    return;
  }
  const uint32_t written = table_.recNo();
  model_->refresh();
  // With automatic stepping the next row is selected, ready for another change; a new row, or a
  // change with no row after it, selects the row just written.
  selectRecord(next != 0 ? next : written);
  browse();
}

void TFormPostMain::Cancel() {
  if (mode_ == Mode::Browse) return;
  // Reloads the edits from the stored row, which discards what was typed.
  showRow();
  browse();
}

void TFormPostMain::Delete() {
  if (mode_ != Mode::Browse || currentRow() == 0) return;
  const uint32_t recNo = table_.recNo();
  const int index = grid_->currentIndex().row();
  setMode(Mode::Delete);
  if (ConfirmYesNo(deleteQuestion(table_))) {
    // deletePostcodeRow() acts on the current row, so the table is put back on the noted record
    // after the question, however long that stayed open.
    xb::Status s = table_.goTo(recNo);
    if (s) s = deletePostcodeRow(table_);
    if (!s) ShowError(s.message());
    model_->refresh();
    // The same index now holds the row that followed the deleted one. If the last of 10 rows went,
    // index 9 is cut to 8, the new last row.
    if (model_->rowCount() > 0) grid_->selectRow(std::min(index, model_->rowCount() - 1));
    // Needed because the selection signal is ignored in Delete mode; it also empties the edits
    // when no row is left.
    showRow();
  }
  browse();
}

void TFormPostMain::Find() {
  if (mode_ != Mode::Browse || !table_.isOpen()) return;
  editMode(Mode::Find);
  const int order = table_.order();
  const uint32_t noted = currentRow();
  // A cancelled dialog leaves this unchanged and so returns to the row that was current before.
  uint32_t target = noted;
  {
    // The inner block destroys the dialog, and with it its model on the same table, before the
    // order is restored. The filter is already cleared by the dialog's own done().
    TFormPostSeek seek(table_, this);
    if (seek.exec() == QDialog::Accepted) target = seek.FoundRecNo;
  }
  table_.setOrder(order);
  model_->refresh();
  selectRecord(target);
  browse();
}

void TFormPostMain::Rebuild() {
  if (mode_ != Mode::Browse || !table_.isOpen()) return;
  setMode(Mode::Rebuild);
  if (!ConfirmYesNo(QStringLiteral("이 작업은 지역번호(DDD)와 행정단위주소를 재구성합니다.\r"
                                   "평상시는 이 작업을 하실 필요가 없습니다\r\r"
                                   "확실히 실행하겠습니까?"))) {
    browse();
    return;
  }
  // The rebuild walks the table to other records, so the selected one is noted first.
  const uint32_t noted = currentRow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RebuildReport report;
  {
    TFormProgress progress(this);
    progress.SetProgressTitle(QStringLiteral("우편번호 지역번호 재구성작업"));
    // The walk in natural order reports record numbers, so the highest record number is the end of
    // the scale.
    progress.SetProgressMax(int(table_.recCount()));
    progress.show();
    report = rebuildPostcodes(
        table_, [&progress](uint32_t recNo) { progress.SetProgressValue(int(recNo)); });
  }
  // The progress window and the wait cursor are both gone before a stopped rebuild is told.
  QApplication::restoreOverrideCursor();
  if (!report.status) ShowError(rebuildStoppedMessage(report));
  // Refreshed after a failure too, since the rows before the stop have already been rewritten.
  model_->refresh();
  selectRecord(noted);
  browse();
}

// Esc depends on the mode: it closes the window from Browse but goes to Cancel() during an edit.
bool TFormPostMain::handleKey(int key) {
  if (mode_ == Mode::Browse)
    return runKeyAction({{Qt::Key_F2, [this] { Add(); }},
                         {Qt::Key_F3, [this] { Change(); }},
                         {Qt::Key_F4, [this] { Delete(); }},
                         {Qt::Key_F5, [this] { Find(); }},
                         {Qt::Key_F7, [this] { Rebuild(); }},
                         {Qt::Key_Escape, [this] { reject(); }}},
                        key);
  return runKeyAction({{Qt::Key_F12, [this] { Save(); }}, {Qt::Key_Escape, [this] { Cancel(); }}},
                      key);
}

// QDialog brings accept, reject and the title bar's close button here, so the table is closed and
// both options are stored on each of these ways out. A setting that cannot be saved does not hold
// up the closing.
void TFormPostMain::done(int result) {
  table_.close();
  (void)FoundSettingSave(context_.programLogFolder(), kAutoFillOption,
                         autoFill_->isChecked() ? 1 : 0);
  (void)FoundSettingSave(context_.programLogFolder(), kAutoNextOption,
                         autoNext_->isChecked() ? 1 : 0);
  QDialog::done(result);
}
