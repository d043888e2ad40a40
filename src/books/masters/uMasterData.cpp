// The bank, loan and card master registers.
#include "books/masters/uMasterData.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/books/BookGrid.h"
#include "books/masters/MasterEntry.h"
#include "books/masters/uMasterSeek.h"
#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/BookTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Drives one register window from a MasterDataForm, whose lists decide the panel, the grid and the
// table, so the same code serves banks, loans and cards. The constructor fills edits_ in step with
// form_.fields, and the methods pair the two by index. showEvent opens the table and done closes
// it. Add and Change set the state and editing_, the record number that Save passes on, 0 meaning
// a new row. Delete and a successful Save end in browseTableRow, while a refused Save keeps the
// state.
const QColor kMasterBrowseTint(223, 234, 250);

// Works on a copy of the widget's own palette, so only the background role changes and the other
// colours stay.
void tintEdit(QWidget* w, const QColor& base) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, base);
  w->setPalette(p);
}

}  // namespace

// The braces are positional and must follow the member order of MasterDataForm and MasterField. In
// a field, the first flag after the length is calendar and the second trimmedCopy, so "false,
// true" means no calendar but a trimmed copy.
MasterDataForm bankDataForm() {
  return {"FormBankData",
          "은행자료",
          "은행정보",
          "BankData",
          120,
          12,
          SLGTableOpen,
          {{"SLG01", " 은 행 명", "", 18, false, true},
           {"SLG02", "통 장 명", "", 20, false, true},
           {"SLG03", " 계좌번호", "", 20, false, true},
           {"SLG04", "개 설 점", "", 20, false, true},
           {"SLG05", "*개설일자", "9999.99.99", 10, true},
           {"SLG06", "전화번호", "", 20},
           {"SLG07", "기타사항", "", 20, false, true}},
          bankMasterColumns(),
          "새로운 은행자료를 입력합니다.",
          "현재 위치의 은행자료를 변경합니다.",
          "현재 위치의 은행자료를 삭제합니다."};
}

// No field here sets trimmedCopy, so text goes into the panel as stored. The two amounts are the
// entries with a number format.
MasterDataForm lentDataForm() {
  return {"FormLentData",
          "대출자료",
          "대출정보",
          "LentData",
          220,
          150,
          SLLTableOpen,
          {{"SLL01", "대출구분", "", 12},
           {"SLL02", "*대출일자", "9999.99.99", 10, true},
           {"SLL03", "*만기일자", "9999.99.99", 10, true},
           {"SLL04", "대출이율", "", 4},
           {"SLL05", "대 출 액", "9,999,999,999", 0},
           {"SLL06", "월이자액", "99,999,999", 0}},
          lentMasterColumns(),
          "새로운 거래내역을 입력합니다.",
          "현재 위치의 거래내역을 변경합니다.",
          "현재 위치의 거래내역을 삭제합니다."};
}

// The columns are listed here because the card picker shows only three of them. The grid puts
// SLD04 last, while the panel keeps it fourth, in field order.
MasterDataForm cardDataForm() {
  return {"FormCardData",
          "카드자료",
          "카드정보",
          "CardData",
          120,
          12,
          SLDTableOpen,
          {{"SLD01", "카 드 명", "", 14, false, true},
           {"SLD02", " 카드번호", "", 20, false, true},
           {"SLD03", "개 설 점", "", 20, false, true},
           {"SLD04", " 수 수 료", "", 20},
           {"SLD05", "전화번호", "", 20},
           {"SLD06", "*개설일자", "9999.99.99", 10, true},
           {"SLD07", "*유효일자", "9999.99.99", 10, true}},
          {textColumn("SLD01", "카드명", 14), textColumn("SLD02", "카드번호", 20),
           textColumn("SLD03", "개설점", 20), textColumn("SLD05", "전화번호", 20),
           textColumn("SLD06", "개설일자", 10), textColumn("SLD07", "유효일자", 10),
           textColumn("SLD04", "수수료", 20)},
          "새로운 거래내역을 입력합니다.",
          "현재 위치의 거래내역을 변경합니다.",
          "현재 위치의 거래내역을 삭제합니다."};
}

TFormMasterData::TFormMasterData(AppContext& context, MasterDataForm form, QWidget* parent)
    : BookEditDialog(parent), context_(context), form_(std::move(form)) {
  setObjectName(QString::fromLatin1(form_.objectName));
  setWindowTitle(QString::fromUtf8(form_.title));
  // The model is built on a table that is still closed; showEvent opens it later.
  model_ = new HighlightModel(master_, form_.columns, this);
  model_->setHighlightedColumn(0);
  makeGrid();
  tint_ = [](TxEdit* e, bool edit) { tintEdit(e, edit ? QColor(Qt::white) : kMasterBrowseTint); };
  panel_ = new QGroupBox(QString::fromUtf8(form_.group));
  auto* fields = new QGridLayout(panel_);
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    const MasterField& f = form_.fields[i];
    TxEdit* e = panelEdit(f.field, f.format, f.maxLength);
    std::function<void()> aid;
    if (f.calendar) {
      // The edit is captured by value because e is a new variable on each pass, while the handler
      // runs long after the loop. Cancelling the calendar leaves the text alone.
      aid = [this, e] {
        TxCalendar calendar;
        calendar.Date = DateStrToDate(e->Text()).date();
        if (calendar.Execute(this)) e->SetText(calendar.sDate);
      };
    }
    QWidget* caption = fieldCaption(f.label, aid);
    fields->addWidget(caption, int(i), 0);
    fields->addWidget(e, int(i), 1);
    // One push per field keeps edits_[i] the edit of form_.fields[i]; edit(), showCurrent,
    // handleKey and Save rely on it.
    edits_.push_back(e);
  }

  layOut({}, {{Qt::Key_F2, "추가[F2]", form_.addHint, [this] { Add(); }},
              {Qt::Key_F3, "수정[F3]", form_.changeHint, [this] { Change(); }},
              {Qt::Key_F4, "삭제[F4]", form_.deleteHint, [this] { Delete(); }},
              {Qt::Key_Escape, "닫기[Esc]", "", [this] { accept(); }}});
  resize(760, 520);
  installKeyPreview(
      this, [this](QObject* target, QKeyEvent* key) { return handleKey(target, key->key()); });
  keepFormPosition(this, form_.positionKey, form_.top, form_.left);
  // Comes last, when the panel, the buttons and tint_ are in place.
  look(books::BookState::Browse);
}

TFormMasterData::~TFormMasterData() = default;

void TFormMasterData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A further show event with the table still open must not open it again or move the cursor to
  // the top.
  if (master_.isOpen()) return;
  const xb::Status opened = form_.open(master_, context_.dataFolder());
  if (opened) (void)master_.goTop();
  browseTableRow();
  // The message waits until the window has been put into its browsing state.
  if (!opened) ShowError(opened.message());
}

void TFormMasterData::done(int result) {
  // Closing here lets showEvent open the table afresh if the window is shown again.
  master_.close();
  QDialog::done(result);
}

TxEdit* TFormMasterData::edit(const char* field) const {
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    // The string_view compares the characters, not the pointers, so a caller may pass its own
    // literal. An unknown field gives nullptr.
    if (std::string_view(form_.fields[i].field) == field) return edits_[i];
  }
  return nullptr;
}

bool TFormMasterData::editing() const { return state_ != books::BookState::Browse; }

void TFormMasterData::showCurrent() {
  StaticTextRec->setText(gridPosition(*model_, *grid_));
  // The order matters: eof() and deleted() are asked only of an open table. With no usable row the
  // edits are cleared rather than left with the previous row's values.
  const bool onRow = master_.isOpen() && !master_.eof() && !master_.deleted();
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    const MasterField& f = form_.fields[i];
    if (!onRow) {
      edits_[i]->Clear();
    } else if (master_.fieldType(f.field) == 'N') {
      // Number fields arrive as plain digits, so a stored 0 is handed over as "0".
      edits_[i]->SetText(std::to_string(master_.getInt(f.field)));
    } else {
      edits_[i]->SetText(f.trimmedCopy ? TrimStr(master_.getString(f.field))
                                       : master_.getString(f.field));
    }
  }
}

bool TFormMasterData::handleKey(QObject* target, int key) {
  // Enter during an edit is dealt with here and never reaches runCommandKey. On a date edit that
  // is still blank it first offers the calendar; a filled date is left as it is.
  if (editing() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    for (size_t i = 0; i < edits_.size(); ++i) {
      if (edits_[i] != target || !form_.fields[i].calendar || !IsBlankDate(edits_[i]->Text())) {
        continue;
      }
      TxCalendar calendar;
      if (calendar.Execute(this)) edits_[i]->SetText(calendar.sDate);
    }
    // The result is false whether or not a date was picked.
    return false;
  }
  return runCommandKey(key);
}

void TFormMasterData::Add() {
  if (editing() || !master_.isOpen()) return;
  for (TxEdit* e : edits_) e->SetText(" ");
  // With 0, saveMasterRow appends a row instead of looking for one.
  editing_ = 0;
  look(books::BookState::Add);
}

void TFormMasterData::Change() {
  // Runs before the checks because they, and recNo() below, read whatever row the cursor is on.
  positionOnGridRow();
  if (editing() || !master_.isOpen() || master_.eof() || master_.deleted()) return;
  // Remembers the record number, so Save returns to this row even if the cursor has moved
  // meanwhile.
  editing_ = master_.recNo();
  showCurrent();
  look(books::BookState::Change);
}

void TFormMasterData::Delete() {
  positionOnGridRow();
  if (editing() || !master_.isOpen() || master_.eof() || master_.deleted()) return;
  // Set before the question, so editing() is true while it is open and Add, Change and a second
  // Delete return early.
  look(books::BookState::Delete);
  const xb::Status done =
      askAndDeleteRow(master_, cp949::toQString(books::deleteQuestion(master_)),
                      [this](uint32_t recNo) { return books::deleteMasterRow(master_, recNo); });
  // Leaves the Delete state whatever the outcome, and before a refusal is shown.
  browseTableRow();
  if (!done) ShowError(done.message());
}

void TFormMasterData::Save() {
  if (state_ != books::BookState::Add && state_ != books::BookState::Change) return;
  books::MasterFields fields;
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    // The whole panel is passed; saveMasterRow drops the fields that did not change.
    fields.emplace_back(form_.fields[i].field, edits_[i]->StoredText());
  }
  const xb::Status saved = books::saveMasterRow(master_, fields, editing_);
  if (!saved) {
    ShowError(saved.message());
    // Skips browseTableRow, so the state and editing_ stay and the user can correct the text and
    // save again.
    return;
  }
  browseTableRow();
}
