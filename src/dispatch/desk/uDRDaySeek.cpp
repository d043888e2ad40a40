// The reception search dialog.
#include "dispatch/desk/uDRDaySeek.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/grids/RowGrid.h"
#include "common/grids/TableModel.h"
#include "common/xModuleSettings.h"
#include "dispatch/CursorSearch.h"
#include "dispatch/reception/ReceptionSearch.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Runs a quick-search dialog over a table cursor: one chosen item, a text and a date period become
// a filter, and the outcome decides whether the dialog closes or lists rows. A SearchDialogSpec
// supplies the captions, columns and filter builder, so the same class can search another table.
// Showing the dialog fills the inputs; SearchReceptions then reads them through filter() and puts
// the result on the cursor that the grid's model also reads. The grid and the OK button are
// switched together, so a row can be chosen only while a list is on view. Closing passes through
// done(), which takes the search off the cursor again.
const int kMaxText = 40;

// CID12 spells out its width unit and alignment because formatPhone comes after them in the
// initializer.
std::vector<TableColumn> seekColumns() {
  return {{"DRD04", QStringLiteral("접수일자"), 10},
          {"DRD30", QStringLiteral("접수번호"), 10},
          {"DRD02", QStringLiteral("고객성명"), 10},
          {"CID12", QStringLiteral("전화번호"), 13, WidthUnit::Characters,
           Qt::AlignLeft | Qt::AlignVCenter, formatPhone},
          {"DRD06", QStringLiteral("출발지"), 12},
          {"DRD08", QStringLiteral("도착지"), 12},
          {"DRD10", QStringLiteral("드라이버"), 10},
          {"DRD13", QStringLiteral("업소명"), 16}};
}

// Every mask position takes a digit and the dots stay fixed. An edit left empty therefore reads as
// "..", not as an empty string, and that is what filter() passes on.
QLineEdit* dateEdit() {
  auto* edit = new QLineEdit;
  edit->setInputMask(QStringLiteral("9999.99.99"));
  return edit;
}

// The hourglass for the time of one search.
struct WaitCursor {
  // Qt stacks override cursors, so each one set needs exactly one restore. The destructor gives
  // that on every way out of the scope, an exception included.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
}  // namespace

// The spec of the desk's own search. The six captions, the columns and the filter function belong
// together: a caption's place in the list is the item number the function receives.
SearchDialogSpec receptionSpec() {
  return {
      "FormDRDaySeek",
      QStringLiteral("($) 중간문자 검색이 가능합니다."),
      {QStringLiteral("1.전화번호"), QStringLiteral("2.고객성명"), QStringLiteral("3.출발지($)"),
       QStringLiteral("4.도착지($)"), QStringLiteral("5.드라이버"), QStringLiteral("6.업소명($)")},
      seekColumns(),
      [](int item, const std::string& text, const std::string& from, const std::string& to) {
        // The button's index is cast straight to ReceptionSearchItem, so the captions above must
        // stay in the order of that enum.
        return receptionSearchFilter(
            ReceptionQuery{static_cast<ReceptionSearchItem>(item), text, from, to});
      }};
}

TFormDRDaySeek::TFormDRDaySeek(xb::Table& receptions, const AppContext& context, QWidget* parent)
    : TFormDRDaySeek(receptions, context, receptionSpec(), parent) {}

// The base class is initialized first, so spec.windowName is read before spec is moved into spec_;
// the body must use spec_ only. windowName is a bare pointer that showEvent and done() read again,
// so its text must outlive the dialog.
TFormDRDaySeek::TFormDRDaySeek(xb::Table& table, const AppContext& context, SearchDialogSpec spec,
                               QWidget* parent)
    : PlacedDialog(spec.windowName, parent),
      drd_(table),
      context_(context),
      spec_(std::move(spec)) {
  const int itemCount = int(spec_.items.size());
  setWindowTitle(QStringLiteral("빠른검색 - 검색항목($)은 중간문자 검색"));
  auto* layout = new QVBoxLayout(this);

  auto* itemBox = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  itemBox->setToolTip(spec_.itemHint);
  auto* itemGrid = new QGridLayout(itemBox);
  items_ = new QButtonGroup(this);
  for (int i = 0; i < itemCount; ++i) {
    auto* radio = new QRadioButton(spec_.items[size_t(i)]);
    items_->addButton(radio, i);
    // Three items to a row: item 4 goes to row 1, column 1.
    itemGrid->addWidget(radio, i / 3, i % 3);
    // Alt+1 is item 0, Alt+3 is item 2. The digit keys are consecutive in Qt, so this works for at
    // most nine items.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + i)), this);
    // click() and not setChecked(), because only a click makes the group emit idClicked, which
    // moves the focus to the text.
    connect(shortcut, &QShortcut::activated, radio, &QRadioButton::click);
  }
  // text_ is assigned further down. The lambda captures this and reads the member when an item is
  // clicked, by which time it is set.
  connect(items_, &QButtonGroup::idClicked, this, [this] { text_->setFocus(); });
  layout->addWidget(itemBox);

  auto* textBox = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  auto* textRow = new QHBoxLayout(textBox);
  text_ = new QLineEdit;
  text_->setMaxLength(kMaxText);
  connect(text_, &QLineEdit::returnPressed, this, &TFormDRDaySeek::SearchReceptions);
  textRow->addWidget(text_);
  layout->addWidget(textBox);

  auto* periodRow = new QHBoxLayout;
  from_ = dateEdit();
  to_ = dateEdit();
  periodRow->addWidget(new QLabel(QStringLiteral("접수일자(기간)")));
  periodRow->addWidget(from_);
  periodRow->addWidget(new QLabel(QStringLiteral("~")));
  periodRow->addWidget(to_);
  layout->addLayout(periodRow);

  result_ = new QLabel;
  layout->addWidget(result_);

  model_ = new TableModel(drd_, spec_.columns, this);
  grid_ = makeRowGrid(model_);
  // The grid is filtered for Enter, which chooses the current row; the three edits below are
  // filtered for Up and Down.
  grid_->installEventFilter(this);
  connect(grid_, &QTableView::doubleClicked, this, &TFormDRDaySeek::BitBtnOKClick);
  layout->addWidget(grid_);

  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  connect(ok_, &QPushButton::clicked, this, &TFormDRDaySeek::BitBtnOKClick);
  layout->addLayout(buttons.row);

  for (QWidget* w :
       {static_cast<QWidget*>(text_), static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
    w->installEventFilter(this);
  // Must follow the creation of both grid_ and ok_, since it changes the two of them.
  setGridShown(false);
  loadPosition(330, 40);
}

void TFormDRDaySeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const int saved = FoundSettingLoad(context_.programLogFolder(), spec_.windowName);
  // A saved number that fits no item falls back to the first: with six items, 0 to 5 are used, and
  // -1 or 6 gives 0. Without the check button() would return null for them.
  QAbstractButton* item = items_->button(saved >= 0 && saved < int(spec_.items.size()) ? saved : 0);
  item->setChecked(true);
  const QDate today = context_.now().date();
  // On 15 March 2024 the period becomes 2024.03.01 to 2024.03.15. The format must match the mask
  // of the date edits.
  from_->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy.MM.dd")));
  to_->setText(today.toString(QStringLiteral("yyyy.MM.dd")));
  text_->setText(InitialText);
  text_->setFocus();
  // Comes last because the search reads the item, the dates and the text from the controls set
  // above. The opener has to set InitialText before showing the dialog.
  if (!InitialText.isEmpty()) SearchReceptions();
}

// Collects the inputs as CP949 text for the spec's filter function. checkedId() is -1 when no item
// is checked, which max() turns into item 0.
std::optional<std::string> TFormDRDaySeek::filter() const {
  return spec_.filter(std::max(0, items_->checkedId()), cp949::fromQStringLossy(text_->text()),
                      cp949::fromQStringLossy(from_->text()), cp949::fromQStringLossy(to_->text()));
}

void TFormDRDaySeek::SearchReceptions() {
  // Hides the previous list and disables OK before searching, so a row of the old result cannot be
  // chosen if this search lists nothing.
  setGridShown(false);
  result_->clear();
  ReceptionSearchResult found;
  {
    // The inner scope ends the hourglass before the switch, so the error box is not shown under
    // it.
    WaitCursor wait;
    found = searchWithFilter(drd_, filter());
  }
  switch (found.kind) {
    case ReceptionSearchResult::Refused:
      model_->refresh();
      ShowError(QStringLiteral("검색조건을 처리할 수 없습니다.\n") + found.error.message());
      return;
    case ReceptionSearchResult::One:
      // The match is read from the cursor's present record, and before accept(), because accept()
      // runs done(), which clears the search on that cursor.
      FoundRecNo = drd_.recNo();
      accept();
      return;
    case ReceptionSearchResult::Several:
      // The model is refreshed before row 0 is selected, so the selection applies to the new
      // result and not to the rows of the former one.
      model_->refresh();
      result_->setText(cp949::toQString(found.message));
      setGridShown(true);
      grid_->selectRow(0);
      grid_->setFocus();
      return;
    case ReceptionSearchResult::Blank:
    case ReceptionSearchResult::None:
      model_->refresh();
      result_->setText(cp949::toQString(found.message));
      // With nothing to choose, the text is selected again so that the next key typed replaces it.
      reopenText();
      return;
  }
}

void TFormDRDaySeek::BitBtnOKClick() {
  // F12 and a double click come here without passing through the button, so its state is checked
  // again.
  if (!ok_->isEnabled()) return;
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Without a current row the index has row -1. Record number 0 counts as no record: the dialog
  // stays open and FoundRecNo is unchanged.
  if (recNo == 0) return;
  FoundRecNo = recNo;
  accept();
}

void TFormDRDaySeek::setGridShown(bool shown) {
  grid_->setVisible(shown);
  ok_->setEnabled(shown);
  // Refits the window, as the grid takes up room only while it is visible.
  adjustSize();
}

void TFormDRDaySeek::keyPressEvent(QKeyEvent* event) {
  // A key without an action here goes to QDialog, which closes the dialog on Esc.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOKClick(); }},
                     {Qt::Key_F8, [this] { reopenText(); }}},
                    event->key()))
    QDialog::keyPressEvent(event);
}

void TFormDRDaySeek::reopenText() {
  text_->setFocus();
  text_->selectAll();
}

bool TFormDRDaySeek::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == grid_) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      BitBtnOKClick();
      // True stops the event, so the same Enter does not also reach the grid or the dialog.
      return true;
    }
    // The grid handles its other keys itself, such as the arrows that move the current row.
    return false;
  }
  // Up and Down in the edits step the list and hand it the focus.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && grid_->isVisible()) {
    stepRowGrid(grid_, key == Qt::Key_Down ? 1 : -1);
    return true;
  }
  return false;
}

// accept(), reject() and closing by the frame all end here, so the cursor is freed of the search
// in each case. The item is saved after a cancel too. FoundRecNo is set before accept() and is not
// touched here.
void TFormDRDaySeek::done(int result) {
  clearCursorSearch(drd_);
  model_->refresh();
  FoundSettingSave(context_.programLogFolder(), spec_.windowName, std::max(0, items_->checkedId()));
  PlacedDialog::done(result);
}
