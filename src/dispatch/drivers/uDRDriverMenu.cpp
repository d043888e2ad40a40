// The driver picker window.
#include "dispatch/drivers/uDRDriverMenu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/DriverTables.h"
#include "dispatch/drivers/DriverPicker.h"
#include "dispatch/drivers/DriverSearch.h"
#include "dispatch/drivers/DriverSearchBox.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Lets the user pick a driver and hands the choice back in Result. The constructor builds the
// controls and loads the saved choices, the opener then fills the in-fields, and the first
// showEvent opens the table, builds the model and runs the first search. From then on the cursor
// drn_ and the grid's current row are kept in step: applyOrder and FindDriver move the cursor and
// selectCurrent shows it, while rowChanged carries a move in the grid back to the cursor. At the
// end done() reads the chosen row from the cursor, so it must sync before closing.
const char* const kMinuteChoices[] = {"2", "5", "10", "15", "20", "30"};

// The list's columns; the day's two totals only with a reception cursor.
std::vector<TableColumn> pickerColumns(xb::Table* drd, const std::string& date) {
  std::vector<TableColumn> columns{{"DRN01", QStringLiteral("관리번호"), 8}};
  if (drd) {
    // Builds a cell function from a formatter of DriverDay. The cell looks the day up by the row's
    // driver name each time its text is asked for, once per column. It keeps the bare drd pointer,
    // so the opener's cursor must outlive the model, but it has its own copy of the date.
    auto cell = [drd, date](std::string (*text)(const DriverDay&)) {
      return [drd, date, text](std::string_view, const xb::Table& row) {
        return cp949::toQString(text(driverDay(*drd, row.getString("DRN03"), date)));
      };
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The field name is empty because the text comes from the cell function, which ignores the
    // field value passed to it.
    columns.push_back(
        {"", QStringLiteral("운행횟수"), 8, WidthUnit::Characters, right, cell(&tripsCell)});
    columns.push_back(
        {"", QStringLiteral("운행금액"), 8, WidthUnit::Characters, right, cell(&faresCell)});
  }
  columns.push_back({"DRN03", QStringLiteral("성  명"), 10});
  columns.push_back({"DRN06", QStringLiteral("휴대폰"), 14});
  columns.push_back(amountColumn("DRN40", QStringLiteral("입금액%"), 7));
  columns.push_back({"DRN22", QStringLiteral("접수"), 5});
  columns.push_back({"DRN34", QStringLiteral("전화번호"), 14});
  columns.push_back({"DRN04", QStringLiteral("차종"), 12});
  columns.push_back({"DRN05", QStringLiteral("차량번호"), 12});
  return columns;
}

}  // namespace

TFormDRDriverMenu::TFormDRDriverMenu(AppContext& context, QWidget* parent)
    : PlacedDialog("DRDriverMenu", parent, Qt::Tool), context_(context) {
  setObjectName(QStringLiteral("FormDRDriverMenu"));
  setWindowTitle(QStringLiteral("드라이버선택"));
  grid_ = new QTableView;
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();  // its model comes when the day's columns are known
  connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);

  QGroupBox* find = driverSearchBox(&EditSearch);
  // Qt sends textEdited for typing, not for text set by the program, which is why showEvent calls
  // FindDriver itself after filling the box.
  connect(EditSearch, &QLineEdit::textEdited, this, &TFormDRDriverMenu::FindDriver);

  auto* minutes = new QGroupBox(QStringLiteral("소요시간"));
  ComboMinutes = new QComboBox;
  ComboMinutes->setObjectName(QStringLiteral("ComboMinutes"));
  ComboMinutes->setEditable(true);
  ComboMinutes->lineEdit()->setMaxLength(28);
  RadioMinutes = new QButtonGroup(this);
  auto* minuteGrid = new QGridLayout;
  for (int i = 0; i < int(std::size(kMinuteChoices)); ++i) {
    ComboMinutes->addItem(QString::fromLatin1(kMinuteChoices[i]));
    auto* b = new QRadioButton(QStringLiteral("%1분").arg(kMinuteChoices[i]));
    b->setFocusPolicy(Qt::NoFocus);
    // The button's id is its index in kMinuteChoices, and the idClicked handler below uses it to
    // fetch the text.
    RadioMinutes->addButton(b, i);
    // Three buttons to a row: index 4, "15", lands in row 1, column 1.
    minuteGrid->addWidget(b, i / 3, i % 3);
  }
  ComboMinutes->addItem(QString());
  connect(RadioMinutes, &QButtonGroup::idClicked, this,
          [this](int i) { ComboMinutes->setEditText(QString::fromLatin1(kMinuteChoices[i])); });
  auto* minuteRow = new QHBoxLayout;
  minuteRow->addWidget(ComboMinutes);
  minuteRow->addWidget(new QLabel(QStringLiteral("(분)")));
  auto* minuteLayout = new QVBoxLayout(minutes);
  minuteLayout->addLayout(minuteRow);
  minuteLayout->addLayout(minuteGrid);

  CheckByName = new QCheckBox(QStringLiteral("성명순으로 정렬합니다."));
  CheckByName->setObjectName(QStringLiteral("CheckByName"));
  // clicked answers only the user, not setChecked, so loading the settings below does not reorder
  // a table that is not open yet.
  connect(CheckByName, &QCheckBox::clicked, this, &TFormDRDriverMenu::applyOrder);
  CheckAutoSms =
      new QCheckBox(QStringLiteral("드라이버 지정후 문자메세지 전송 - 메세지 삽입 문구"));
  CheckAutoSms->setObjectName(QStringLiteral("CheckAutoSms"));
  EditPhrase = new TxEdit;
  EditPhrase->setObjectName(QStringLiteral("EditPhrase"));
  auto* smsRow = new QHBoxLayout;
  smsRow->addWidget(CheckAutoSms);
  smsRow->addWidget(EditPhrase, 1);

  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  auto* cancel = new QPushButton(QStringLiteral("취소"));
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(find, 1);
  top->addWidget(minutes);
  auto* foot = new QHBoxLayout;
  foot->addWidget(CheckByName);
  foot->addStretch();
  foot->addWidget(ok);
  foot->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(grid_, 1);
  all->addLayout(smsRow);
  all->addLayout(foot);
  resize(760, 520);
  loadPosition(100, 200);

  const PickerSettings settings = loadPickerSettings(context_.programLogFolder());
  CheckByName->setChecked(settings.byName);
  CheckAutoSms->setChecked(settings.autoSms);
  EditPhrase->SetText(settings.phrase);
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) { return onKey(target, key); });
}

TFormDRDriverMenu::~TFormDRDriverMenu() = default;

void TFormDRDriverMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown again after being hidden; without this the caption would gain the date a
  // second time and the table would be opened again.
  if (std::exchange(shown_, true)) return;
  // The in-fields are read here because the opener sets them after construction. A text given
  // through SetMinutesText before the first show is replaced by MinutesText.
  ComboMinutes->setEditText(cp949::toQString(MinutesText));
  setWindowTitle(windowTitle() +
                 QStringLiteral(" ( 운행일자: %1 )").arg(cp949::toQString(WorkDate)));
  if (xb::Status s = DRNTableOpen(drn_, context_.dataFolder()); !s) {
    ShowError(s.message());
    return;
  }
  // The columns depend on ReceptionTable, so the model cannot be built earlier. If the open above
  // fails, model_ stays null, and onKey tests for that.
  model_ = std::make_unique<HighlightModel>(drn_, pickerColumns(ReceptionTable, WorkDate));
  grid_->setModel(model_.get());
  model_->applyColumnWidths(*grid_);
  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TFormDRDriverMenu::rowChanged);
  applyOrder();
  if (!TrimStr(SearchText).empty()) {
    EditSearch->SetText(TrimStr(SearchText));
    FindDriver();
  }
}

void TFormDRDriverMenu::applyOrder() {
  if (!drn_.isOpen()) return;
  const uint32_t recNo = drn_.recNo();
  drn_.setOrder(CheckByName->isChecked() ? "DRN03" : "DRN01");
  // The index follows pickerColumns: the number is column 0, and the name is column 1, or column 3
  // when the trips and fares columns stand before it. A column added ahead of the name must be
  // counted here too.
  model_->setHighlightedColumn(CheckByName->isChecked() ? (ReceptionTable ? 3 : 1) : 0);
  model_->refresh();
  // Returns to the record that was current before the reorder, so the user keeps the same driver;
  // if it can't be reached, the first row is taken.
  if (drn_.goTo(recNo).isOk() && !drn_.eof())
    selectCurrent();
  else if (drn_.goTop().isOk())
    selectCurrent();
}

void TFormDRDriverMenu::FindDriver() {
  if (!drn_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s =
      findDriver(drn_, TrimStr(EditSearch->Text()), CheckByName->isChecked() ? "DRN03" : "DRN01");
  // Restored before any error box appears, so the message does not come up under the wait cursor.
  // Each override needs its own restore because Qt stacks them.
  QApplication::restoreOverrideCursor();
  if (!s) ShowError(s.message());
  model_->refresh();
  selectCurrent();
}

// Shows the table's current row as the grid's current row.
void TFormDRDriverMenu::selectCurrent() {
  if (drn_.eof()) return;
  const int row = model_->rowOf(drn_.recNo());
  // A record that is not in the list leaves the grid's row alone. Otherwise the change of row
  // fires rowChanged, which goes to the same record again.
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
}

void TFormDRDriverMenu::rowChanged() {
  // Record number 0 means there is no current row, and the cursor then stays where it is.
  if (const uint32_t recNo = model_->recNo(grid_->currentIndex().row()); recNo != 0)
    (void)drn_.goTo(recNo);
}

std::string TFormDRDriverMenu::currentNumber() {
  rowChanged();
  return drn_.eof() ? std::string() : drn_.getString("DRN01");
}

void TFormDRDriverMenu::SetSearchText(const std::string& text) { EditSearch->SetText(text); }
void TFormDRDriverMenu::SetByName(bool on) {
  CheckByName->setChecked(on);
  // setChecked does not fire clicked, so the order is applied by hand. Before the first show this
  // returns at once, and showEvent applies the order later.
  applyOrder();
}
void TFormDRDriverMenu::SetAutoSms(bool on, const std::string& phrase) {
  CheckAutoSms->setChecked(on);
  EditPhrase->SetText(phrase);
}
void TFormDRDriverMenu::SetMinutesText(const std::string& text) {
  ComboMinutes->setEditText(cp949::toQString(text));
}

bool TFormDRDriverMenu::onKey(QObject* target, QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_F8:
      EditSearch->selectAll();
      EditSearch->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // In the grid itself the arrows are left to the view. From another control they move the
      // list one row and then hand it the focus.
      if (target == grid_ || !model_) return false;
      // With no current row the index is -1, so Down selects row 0, while Up gives -2 and is
      // dropped by the range test.
      const int row = grid_->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
      if (row >= 0 && row < model_->rowCount()) grid_->setCurrentIndex(model_->index(row, 0));
      grid_->setFocus();
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F12:
      accept();
      return true;
    case Qt::Key_Escape:
      reject();
      return true;
    default:
      return false;
  }
}

void TFormDRDriverMenu::done(int result) {
  PickerSettings s;
  s.byName = CheckByName->isChecked();
  s.autoSms = CheckAutoSms->isChecked();
  s.phrase = TrimStr(EditPhrase->Text());
  savePickerSettings(context_.programLogFolder(), s);
  Result.sendSms = s.autoSms;
  Result.smsPrefix = s.phrase;
  Result.sendWithoutAsking = false;
  Result.minutes = StrToIntLoose(cp949::fromQStringLossy(ComboMinutes->currentText()));
  if (drn_.isOpen()) {
    // Must run while the model is still attached and the table open, since it takes the record
    // number from the grid's row.
    rowChanged();
    // With no usable row the number and name are empty and the percent is 0, so nothing of an
    // earlier driver remains in Result.
    const bool row = !drn_.eof() && !drn_.deleted();
    Result.number = row ? drn_.getString("DRN01") : std::string();
    Result.name = row ? drn_.getString("DRN03") : std::string();
    Result.depositPercent = row ? drn_.getInt("DRN40") : 0;
  }
  grid_->setModel(nullptr);
  drn_.close();
  PlacedDialog::done(result);
}
