// The book window family.
#include "books/books/BookWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/books/BookFilters.h"
#include "books/books/BookGrid.h"
#include "books/books/EntryTexts.h"
#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/grids/CursorKeeper.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "data/tables/CodeTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// RGB 223, 234, 250: the light blue of browsing.
const QColor kBrowseTint(223, 234, 250);

// Changes just the Base and Text roles of the widget's own palette; its other colours stay as they
// were.
void paint(QWidget* w, const QColor& base, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Text, text);
  w->setPalette(p);
}

// Tells the amount fields from the text fields. Amounts are read with getInt and start at "0" in a
// new row; the others go through the string getters and start with a space.
bool isAmount(const char* field) {
  const std::string_view f(field);
  return f == "SLB11" || f == "SLB12" || f == "SLB13" || f == "SLB14";
}

// The command panel: the family's buttons around the book's own.
std::vector<BookButton> panelButtons(const BookForm& form) {
  using books::BookCommand;
  const char* findHint = form.kind == books::BookKind::Cash
                             ? "적요일자,비고등으로 원하는 자료를 찾습니다."
                             : "적요일자, 적요, 거래은행등으로 원하는 자료를 찾습니다.";
  std::vector<BookButton> all = {
      {BookCommand::Add, "추가[F2]", "새로운 거래내역을 입력합니다."},
      {BookCommand::Change, "수정[F3]", "현재 위치의 거래내역을 변경합니다."},
      {BookCommand::Delete, "삭제[F4]", "현재 위치의 거래내역을 삭제합니다."},
      {BookCommand::Find, "찾기[F5]", findHint},
      {BookCommand::Order, "정렬[F6]", "화면에 보이는 자료의 정렬순서를 변경합니다."}};
  // The order of this list is also the order on screen, as buildWidgets() places the buttons by
  // their index: the family's five, the book's own, then close.
  all.insert(all.end(), form.buttons.begin(), form.buttons.end());
  all.push_back({BookCommand::Close, "닫기[Esc]", ""});
  return all;
}

}  // namespace

// form_ is declared before session_ and so is filled first; the kind must come from form_, because
// the parameter has been moved from. No table is opened here, that waits for the first showing.
BookWindow::BookWindow(AppContext& context, BookForm form, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      form_(std::move(form)),
      session_(book_, form_.kind) {
  setObjectName(QString::fromLatin1(form_.objectName));
  setWindowTitle(QString::fromUtf8(form_.title));
  buildWidgets();
  FormPositionLoad(this, form_.positionKey, form_.top, form_.left);
  installKeyPreview(
      this, [this](QObject* target, QKeyEvent* key) { return handleKey(target, key->key()); });
  // Gives the new widgets their browsing look. It touches the edits, buttons and labels, so
  // buildWidgets() must have run.
  leaveEditMode();
}

BookWindow::~BookWindow() = default;

void BookWindow::buildWidgets() {
  model_ = new HighlightModel(book_, form_.columns, this);
  grid_ = makeRowGrid(model_);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    // Outside Browse a row change in the grid is ignored; otherwise it would move the cursor and
    // overwrite what is being typed in the panel.
    if (session_.state() != books::BookState::Browse) return;
    positionOnGridRow();
    showEntry();
  });

  StaticTextHead = new QLabel;
  StaticTextHead->setObjectName(QStringLiteral("StaticTextHead"));
  StaticTextRec = new QLabel(QStringLiteral("0 / 0"));
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));

  // A book with more commands than fit the office's screen in one row
  // lays them in two even rows.
  const std::vector<BookButton> all = panelButtons(form_);
  constexpr size_t kMostInARow = 9;
  // Both divisions round up. Nine buttons give (9 + 8) / 9 = 1 row of 9; eleven give 19 / 9 = 2
  // rows and (11 + 1) / 2 = 6 per row, laid out as 6 and 5.
  const size_t rows = (all.size() + kMostInARow - 1) / kMostInARow;
  const size_t perRow = (all.size() + rows - 1) / rows;
  auto* commands = new QGridLayout;
  for (const BookButton& b : all) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption));
    button->setToolTip(QString::fromUtf8(b.hint));
    // Without focus of its own, a clicked button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    const books::BookCommand command = b.command;
    connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
    // The index is taken before the button is added to buttons_. With 6 per row, index 7 lands in
    // row 1, column 1.
    const int at = int(buttons_.size());
    commands->addWidget(button, at / int(perRow), at % int(perRow));
    buttons_.emplace_back(command, button);
  }

  entryPanel_ = new QGroupBox(QStringLiteral("거래정보"));
  auto* panel = new QVBoxLayout(entryPanel_);
  auto* fields = entryFields_ = new QGridLayout;
  panel->addLayout(fields);
  for (size_t i = 0; i < form_.entry.size(); ++i) {
    const BookField& f = form_.entry[i];
    TxEdit* e = panelEdit(f.field, f.format, f.maxLength);
    std::function<void()> aid;
    // The false marks an aid opened from the label, so that summaryPicked() can tell it from one
    // opened by Enter.
    if (f.aid != FieldAid::None) aid = [this, i, e] { runAid(form_.entry[i], e, false); };
    QWidget* caption = fieldCaption(f.label, aid);
    fields->addWidget(caption, int(i), 0);
    fields->addWidget(e, int(i), 1);
    // edits_ must stay parallel to form_.entry: edit() and enterInField() use one index for both.
    edits_.push_back(e);
  }
  BitBtnSaveOk = new QPushButton(QStringLiteral("저장[F12]"));
  BitBtnSaveCancel = new QPushButton(QStringLiteral("취소[Esc]"));
  for (QPushButton* b : {BitBtnSaveOk, BitBtnSaveCancel}) b->setFocusPolicy(Qt::NoFocus);
  connect(BitBtnSaveOk, &QPushButton::clicked, this, &BookWindow::Save);
  connect(BitBtnSaveCancel, &QPushButton::clicked, this, &BookWindow::Cancel);
  auto* saveRow = rowOf({kStretch, BitBtnSaveOk, BitBtnSaveCancel});
  panel->addLayout(saveRow);

  Memo09 = new QPlainTextEdit;
  Memo09->setObjectName(QStringLiteral("Memo09"));
  auto* side = new QVBoxLayout;
  side->addWidget(entryPanel_);
  side->addWidget(new QLabel(QStringLiteral("참고사항")));
  side->addWidget(Memo09, 1);

  auto* head = head_ = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  head->addStretch();
  head->addWidget(StaticTextRec);
  auto* body = new QHBoxLayout;
  body->addWidget(grid_, 3);
  body->addLayout(side, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(body, 1);
  layout->addLayout(commands);
  resize(900, 560);
}

// Index 1 is just after the state caption and before the stretch. A second widget added this way
// stands to the left of the first.
void BookWindow::addToHead(QWidget* widget) { head_->insertWidget(1, widget); }

void BookWindow::addToEntry(const QString& label, QWidget* widget) {
  // The row count is read before anything is added, so the label and the widget share the next
  // free row below the edits.
  const int row = entryFields_->rowCount();
  entryFields_->addWidget(new QLabel(label), row, 0);
  entryFields_->addWidget(widget, row, 1);
}

TxEdit* BookWindow::edit(const char* field) const {
  for (size_t i = 0; i < form_.entry.size(); ++i) {
    if (std::string_view(form_.entry[i].field) == field) return edits_[i];
  }
  // A book without this field gets null. setEditText() then does nothing and editText() gives an
  // empty string, which lets the shared code name fields that a form lacks.
  return nullptr;
}

void BookWindow::setEditText(const char* field, const std::string& cp949Text) {
  if (TxEdit* e = edit(field)) e->SetText(cp949Text);
}

std::string BookWindow::editText(const char* field) const {
  TxEdit* e = edit(field);
  return e ? e->Text() : std::string();
}

QString BookWindow::stateCaption() const { return StaticTextHead->text(); }

QString BookWindow::positionText() const { return StaticTextRec->text(); }

// ---- showing and closing ----

void BookWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event that comes while the tables are open must not reopen them or move the cursor to
  // the opening row.
  if (!opened_) openAndShow();
}

void BookWindow::openAndShow() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status opened = openBook();
  // Set even when opening failed, so that releaseTables() still closes a book table that opened
  // before its master failed.
  opened_ = true;
  if (opened) goToOpeningRow();
  refreshGrid();
  showEntry();
  leaveEditMode();
  paintOrderedColumn();
  QApplication::restoreOverrideCursor();
  // The message waits until the panel is in its browsing state and the wait cursor is gone.
  if (!opened) ShowError(opened.message());
}

// Both openers are optional, and the book comes before the master; the first failure ends the
// opening. A form with neither opens nothing and answers ok, so such a book must override this.
xb::Status BookWindow::openBook() {
  if (form_.open) {
    if (xb::Status s = form_.open(book_, context_.dataFolder()); !s) return s;
  }
  if (form_.master) {
    if (xb::Status s = form_.master->open(master_, context_.dataFolder()); !s) return s;
  }
  return xb::Status::ok();
}

void BookWindow::goToOpeningRow() { (void)book_.goBottom(); }

void BookWindow::closeEvent(QCloseEvent* event) {
  // Drops a pending add or change, so the next showing starts in Browse and not in a half-typed
  // entry.
  session_.cancel();
  // The limit is cleared while the book is still open, because clearing it also resets the table's
  // filter.
  if (form_.master) session_.clearLimit();
  closeTables();
  FormPositionSave(this, form_.positionKey, y(), x());
  QWidget::closeEvent(event);
}

void BookWindow::closeTables() {
  book_.close();
  master_.close();
  opened_ = false;
  // Refreshed after the tables are closed and not before, so that the model takes up the closed
  // state.
  model_->refresh();
}

void BookWindow::releaseTables() {
  if (opened_) closeTables();
}

void BookWindow::reopenTables() {
  // A hidden window stays closed here; its next show event opens the tables.
  if (isVisible() && !opened_) openAndShow();
}

// ---- the grid and the panel ----

void BookWindow::refreshGrid() { refreshGridOnCursor(*model_, *grid_, book_); }

void BookWindow::positionOnGridRow() { ::positionOnGridRow(*model_, *grid_, book_); }

void BookWindow::showEntry() {
  // The label is set before the row is tested, so it is also brought up to date when the panel
  // ends up empty.
  StaticTextRec->setText(gridPosition(*model_, *grid_));
  // isOpen() comes first, so a closed table is not asked about its cursor.
  if (!book_.isOpen() || book_.eof() || book_.deleted()) {
    clearPanel();
    return;
  }
  fillFromRow();
}

void BookWindow::clearPanel() {
  for (TxEdit* e : edits_) e->Clear();
  Memo09->clear();
}

void BookWindow::fillFromRow() {
  for (const BookField& f : form_.entry) {
    if (isAmount(f.field)) {
      setEditText(f.field, std::to_string(book_.getInt(f.field)));
    } else {
      setEditText(f.field, f.trimmed ? book_.getTrimmed(f.field) : book_.getString(f.field));
    }
  }
  Memo09->setPlainText(cp949::toQString(book_.getMemo("SLB09")));
}

void BookWindow::fillDefaults() {
  // Today comes from the context's clock and goes into SLB01 alone; other fields that are not
  // amounts start with a single space.
  const std::string today = DateToDateStr(context_.now().date());
  for (const BookField& f : form_.entry) {
    if (isAmount(f.field)) {
      setEditText(f.field, "0");
    } else if (std::string_view(f.field) == "SLB01") {
      setEditText(f.field, today);
    } else {
      setEditText(f.field, " ");
    }
  }
  Memo09->clear();
}

// Reads the same seven fields for every book. One that the form lacks is read as empty text, and
// an amount then goes through typedAmount() as such.
books::BookEntry BookWindow::entryFromPanel() const {
  books::BookEntry e;
  e.slb01 = editText("SLB01");
  e.slb02 = editText("SLB02");
  e.slb03 = editText("SLB03");
  e.slb11 = books::typedAmount(editText("SLB11"));
  e.slb12 = books::typedAmount(editText("SLB12"));
  e.slb13 = books::typedAmount(editText("SLB13"));
  e.slb14 = books::typedAmount(editText("SLB14"));
  e.memo = cp949::fromQStringLossy(Memo09->toPlainText());
  return e;
}

void BookWindow::paintOrderedColumn() {
  const std::string tag = book_.isOpen() ? book_.orderName() : std::string();
  // Stays -1 when the table is closed, has no order name or is ordered by something that is not a
  // column, so no column is highlighted.
  int column = -1;
  for (size_t i = 0; i < form_.columns.size(); ++i) {
    if (!tag.empty() && cp949::equalsIgnoreCase(form_.columns[i].field, tag)) column = int(i);
  }
  model_->setHighlightedColumn(column);
}

// ---- looks and states ----

void BookWindow::setCaption() {
  StaticTextHead->setText(QString::fromUtf8(books::caption(session_.state())));
}

// Delete and Find use this look too, while their dialog is open. The session must have changed
// state first, because setCaption() reads the state from it.
void BookWindow::enterEditMode() {
  setCaption();
  paint(Memo09, QColor(Qt::blue), QColor(Qt::white));
  Memo09->setReadOnly(false);
  // With the grid and the command buttons off, the operator cannot move to another row or start
  // another command from them.
  grid_->setEnabled(false);
  for (auto& [command, button] : buttons_) button->setEnabled(false);
  for (TxEdit* e : edits_) paint(e, QColor(Qt::white), QColor(Qt::black));
  entryPanel_->setEnabled(true);
  BitBtnSaveOk->setEnabled(true);
  BitBtnSaveCancel->setEnabled(true);
  // The focus comes after the panel is enabled, since a disabled widget cannot take it.
  if (!edits_.empty()) {
    edits_.front()->setFocus();
    edits_.front()->selectAll();
  }
}

// Call this once the session is back in Browse, or the caption would still show the old state.
void BookWindow::leaveEditMode() {
  setCaption();
  paint(Memo09, kBrowseTint, QColor(Qt::blue));
  Memo09->setReadOnly(true);
  for (TxEdit* e : edits_) paint(e, kBrowseTint, QColor(Qt::black));
  // Enabled before the setFocus() at the end, which would have no effect on a disabled grid.
  grid_->setEnabled(true);
  for (auto& [command, button] : buttons_) button->setEnabled(true);
  entryPanel_->setEnabled(false);
  BitBtnSaveOk->setEnabled(false);
  BitBtnSaveCancel->setEnabled(false);
  grid_->setFocus();
}

// ---- commands ----

void BookWindow::run(books::BookCommand command) {
  using books::BookCommand;
  switch (command) {
    case BookCommand::None:
      return;
    case BookCommand::Add:
      return Add();
    case BookCommand::Change:
      return Change();
    case BookCommand::Delete:
      return Delete();
    case BookCommand::Find:
      return Find();
    case BookCommand::Order:
      return Order();
    case BookCommand::Limit:
      return Limit();
    case BookCommand::ClearLimit:
      return ClearLimit();
    case BookCommand::Close:
      close();
      return;
    case BookCommand::Save:
      return Save();
    case BookCommand::Cancel:
      return Cancel();
    default:
      // Recompute, the two prints and the settings arrive here; the base class ignores them.
      runOwnCommand(command);
  }
}

bool BookWindow::handleKey(QObject* target, int key) {
  // The key table is asked first, so a key with a command in the current state does not reach the
  // Enter handling below.
  const books::BookCommand command = session_.commandForKey(key);
  if (command != books::BookCommand::None) {
    run(command);
    return true;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      (session_.state() == books::BookState::Add || session_.state() == books::BookState::Change)) {
    return enterInField(target);
  }
  return false;
}

// Enter in a blank edit with an aid opens the aid on the key going down;
// the edit's own move to the next field follows on the key coming up.
bool BookWindow::enterInField(QObject* target) {
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (edits_[i] != target) continue;
    const BookField& f = form_.entry[i];
    const std::string text = edits_[i]->Text();
    const bool blank = f.aid == FieldAid::Calendar ? IsBlankDate(text) : books::isBlank(text);
    // A cash day field does not open its calendar on Enter, just from its label. A field that
    // already holds text keeps it, and Enter merely moves on.
    if (f.aid == FieldAid::None || f.aid == FieldAid::CashDay || !blank) return false;
    if (f.aid == FieldAid::Master && !enterOpensMasterPicker()) return false;
    runAid(f, edits_[i], true);
    return false;
  }
  return false;
}

void BookWindow::runAid(const BookField& field, TxEdit* e, bool byEnter) {
  switch (field.aid) {
    case FieldAid::None:
      return;
    case FieldAid::Calendar:
    case FieldAid::CashDay:
      return pickDate(e, field.aid == FieldAid::CashDay);
    case FieldAid::Summary: {
      TxTable picker(context_, SLWITHTableOpen);
      // Leaving the picker without a choice keeps the edit's text and skips summaryPicked().
      if (!picker.Execute(form_.summaryList, this)) return;
      e->SetText(picker.Value);
      // Called after the text is set, so an override finds the picked summary in the edit and may
      // change it.
      summaryPicked(picker.Value2, byEnter);
      return;
    }
    case FieldAid::Master:
      if (form_.master && pickMasterRow(master_, form_.master->seek, this)) {
        // The name is read from the row on which the picker left the master's cursor.
        e->SetText(master_.getString(form_.master->nameField));
      }
      return;
  }
}

void BookWindow::summaryPicked(const std::string&, bool) {}

void BookWindow::pickDate(TxEdit* e, bool dayOnly) {
  TxCalendar calendar;
  // The calendar opens on the date that the edit holds now.
  calendar.Date = DateStrToDate(e->Text()).date();
  if (!calendar.Execute(this)) return;
  // In a date such as "2024.05.03" the two characters from index 8 are the day, so a day field
  // gets "03".
  e->SetText(dayOnly ? calendar.sDate.substr(8, 2) : calendar.sDate);
}

void BookWindow::Add() {
  // The table is tested before the session starts, so a closed book leaves the state at Browse.
  if (!book_.isOpen() || !session_.startAdd()) return;
  fillDefaults();
  enterEditMode();
}

void BookWindow::Change() {
  // The cursor must be on the grid's row first, because startChange() notes the cursor's record as
  // the one to write.
  positionOnGridRow();
  if (!book_.isOpen() || !session_.startChange()) return;
  fillFromRow();
  enterEditMode();
}

void BookWindow::Delete() {
  positionOnGridRow();
  if (!book_.isOpen() || !session_.startDelete()) return;
  enterEditMode();
  // In the cash book SLB01 is followed by the word for day, as in "03일 / ", where the other books
  // have just a space before SLB02.
  const std::string between = form_.kind == books::BookKind::Cash ? "일 / " : " ";
  const std::string question = book_.getString("SLB01") + cp949::fromUtf8Lossy(between) +
                               book_.getString("SLB02") + "\r\r" +
                               cp949::fromUtf8Lossy(" 확실히 삭제하겠습니까 ?");
  const bool yes = ConfirmYesNo(cp949::toQString(question));
  // Runs for No as well, because it is this call that takes the session out of Delete and returns
  // to the row.
  const xb::Status done = session_.finishDelete(yes, balanceRule());
  if (book_.eof()) (void)book_.goBottom();  // the last row was deleted
  refreshGrid();
  showEntry();
  leaveEditMode();
  if (!done) ShowError(done.message());
}

// The edit's format decides the check: a full date or a year and month. Fields are taken in form
// order and the first bad one ends the search; those before it are already rewritten in *e, but
// not in the panel.
std::optional<QString> BookWindow::fitDates(books::BookEntry* e, std::string* badField) const {
  for (const BookField& f : form_.entry) {
    const std::string_view format(f.format);
    const bool date = format == "9999.99.99" || format == "####.##.##";
    const bool month = format == "9999.99";
    if (!date && !month) continue;
    std::string* text = std::string_view(f.field) == "SLB01"   ? &e->slb01
                        : std::string_view(f.field) == "SLB02" ? &e->slb02
                        : std::string_view(f.field) == "SLB03" ? &e->slb03
                                                               : nullptr;
    // A field with a date format other than SLB01 to SLB03 is passed over and stays as typed.
    if (!text) continue;
    const std::optional<std::string> fitted =
        date ? books::fittedDate(*text) : books::fittedMonth(*text);
    if (!fitted) {
      *badField = f.field;
      return QString::fromUtf8(books::kBadDateMessage);
    }
    *text = *fitted;
  }
  return std::nullopt;
}

void BookWindow::Save() {
  // The dates are fitted in this copy, so after a refusal the edits still show what was typed.
  books::BookEntry entry = entryFromPanel();
  std::string badField;
  if (const std::optional<QString> refusal = fitDates(&entry, &badField)) {
    // The entry stays as typed; the operator mends the field.
    ShowError(*refusal);
    if (TxEdit* e = edit(badField.c_str())) e->setFocus();
    return;
  }
  const xb::Status saved = session_.save(entry, balanceRule());
  // A failed write leaves the session in Add or Change, and returning here keeps the panel open so
  // the operator can try again.
  if (!saved) {
    ShowError(saved.message());
    return;
  }
  refreshGrid();
  showEntry();
  leaveEditMode();
}

void BookWindow::Cancel() {
  session_.cancel();
  // The grid was disabled during the entry, so its current row is the one to return to;
  // showEntry() then replaces the typed text with that row.
  positionOnGridRow();
  showEntry();
  leaveEditMode();
}

void BookWindow::Find() {
  positionOnGridRow();
  if (!book_.isOpen() || !session_.startFind()) return;
  // The search borrows the entry fields; the keys go on where they were.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  // Moves the focus to the first edit, which is why the focused widget is noted before this. The
  // QPointer turns null if that widget is destroyed meanwhile.
  enterEditMode();
  {
    TFormBookFound dialog(book_, form_.find, context_.programLogFolder(), this);
    dialog.exec();
  }
  // Must come before leaveEditMode(), which shows the caption of the session's state.
  session_.endFind();
  refreshGrid();
  showEntry();
  leaveEditMode();
  // An edit in the entry panel is disabled again by now and is passed over, which leaves the focus
  // on the grid.
  if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus();
}

// Sorting does not change the session's state, so the edit look is not needed. The highlighted
// column is painted afterwards, from the order that the table then has.
void BookWindow::Order() {
  positionOnGridRow();
  if (!book_.isOpen()) return;
  {
    TFormBookSort dialog(book_, form_.sort, this);
    dialog.exec();
  }
  refreshGrid();
  showEntry();
  paintOrderedColumn();
}

void BookWindow::Limit() {
  if (!form_.master || !book_.isOpen()) return;
  positionOnGridRow();
  std::string picked;
  // Leaving the picker without a choice keeps `picked` blank, and setLimit() then sets the earlier
  // limit again.
  if (pickMasterRow(master_, form_.master->seek, this)) {
    picked = master_.getString(form_.master->nameField);
  }
  if (xb::Status s = session_.setLimit(picked); !s) ShowError(s.message());
  refreshGrid();
  // The new filter may leave out the row the cursor was on, so the cursor is taken from the grid
  // again before the panel is filled.
  positionOnGridRow();
  showEntry();
}

void BookWindow::ClearLimit() {
  if (!form_.master || !book_.isOpen()) return;
  positionOnGridRow();
  session_.clearLimit();
  refreshGrid();
  showEntry();
}

void BookWindow::printFiltered(const std::string& filter, int order,
                               const std::function<void()>& print) {
  positionOnGridRow();
  {
    // The keeper lives to the end of this block, and the limit's filter is set again just before
    // that. The print's own filter is thus gone when the keeper is destroyed.
    CursorKeeper keeper(book_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const xb::Status filtered = book_.setFilter(filter);
    // The order is changed after the filter is set, and the print starts from the first row of the
    // two combined.
    if (order) book_.setOrder(order);
    QApplication::restoreOverrideCursor();
    // When the filter is refused nothing is printed, since the list would hold rows outside the
    // range; the limit's filter is still set again below.
    if (filtered) {
      (void)book_.goTop();
      print();
    } else {
      ShowError(filtered.message());
    }
    (void)book_.setFilter(books::limitFilter(session_.limit()));
  }
  refreshGrid();
  showEntry();
  activateWindow();
}

void BookWindow::runListPrint(ScopeForm scope, books::ListBook book, bool withSummary, int order,
                              BookPrint print) {
  if (!book_.isOpen()) return;
  TxSLScope dialog(context_, scope);
  // Leaving the range dialog ends here, before the filter, the order or the cursor has been
  // touched.
  if (!dialog.Execute(this)) return;
  const std::string title = books::listTitle(book, dialog.Range);
  // The limit is part of the print's filter, because setting that filter replaces the one that
  // limits the window.
  const std::string filter = books::listFilter(dialog.Range, withSummary, session_.limit());
  // The lambda borrows `title` and `print` by reference, which holds because printFiltered() calls
  // it before returning and does not keep it.
  printFiltered(filter, order, [&] { print(context_.dataFolder(), book_, title); });
}
