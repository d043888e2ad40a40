// The driver search dialog.
#include "dispatch/drivers/uDRDriverSeek.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/RowGrid.h"
#include "common/grids/TableModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/DriverTables.h"
#include "dispatch/drivers/DriverSearchBox.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Finds drivers by a piece of text and hands back the record number of the chosen one. The
// constructor lists the whole table and puts the focus in the search box; Search then narrows drn_
// with a filter and reloads the model, and TakeCurrent stores ResultRecNo and accepts. If the
// table can't be opened the window stays up, but Search does nothing.
TFormDRDriverSeek::TFormDRDriverSeek(AppContext& context, QWidget* parent)
    : PlacedDialog("DRDriverSeek", parent), context_(context) {
  setObjectName(QStringLiteral("FormDRDriverSeek"));
  setWindowTitle(QStringLiteral("자료검색"));
  QGroupBox* find = driverSearchBox(&EditSearch);
  EditSearch->SetKeyEnter(false);
  model_ = std::make_unique<TableModel>(
      drn_, std::vector<TableColumn>{{"DRN01", QStringLiteral("관리번호"), 8},
                                     {"DRN02", QStringLiteral("등록일자"), 10},
                                     {"DRN03", QStringLiteral("성  명"), 10},
                                     {"DRN04", QStringLiteral("차종"), 12},
                                     {"DRN05", QStringLiteral("차량번호"), 12},
                                     {"DRN06", QStringLiteral("휴대폰"), 13},
                                     {"DRN34", QStringLiteral("전화번호"), 13}});
  grid_ = makeRowGrid(model_.get());
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  connect(grid_, &QTableView::doubleClicked, this, &TFormDRDriverSeek::TakeCurrent);
  auto* all = new QVBoxLayout(this);
  all->addWidget(find);
  all->addWidget(grid_, 1);
  all->addLayout(okCancelButtons(this, [this] { TakeCurrent(); }));
  resize(760, 420);
  loadPosition(220, 200);
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) { return onKey(target, key); });

  if (xb::Status s = DRNTableOpen(drn_, context_.dataFolder()); !s) {
    ShowError(s.message());
    return;
  }
  drn_.setOrder("DRN65");
  (void)drn_.goTop();
  model_->refresh();
  grid_->selectRow(0);
  // The box starts with selected blanks, so the first key typed replaces them; Search trims the
  // text, so blanks left in place count as an empty search.
  EditSearch->SetText(Spaces(29));
  EditSearch->selectAll();
  EditSearch->setFocus();
}

TFormDRDriverSeek::~TFormDRDriverSeek() = default;

void TFormDRDriverSeek::SetSearchText(const std::string& text) { EditSearch->SetText(text); }
int TFormDRDriverSeek::rowCount() const { return model_->rowCount(); }

void TFormDRDriverSeek::Search() {
  if (!drn_.isOpen()) return;
  const std::string text = cp949::upperAscii(TrimStr(EditSearch->Text()));
  // Typing kim gives the quoted literal KIM followed by $ DRN65, which holds for rows with KIM
  // anywhere in that field. An empty text gives an empty filter.
  const std::string filter = text.empty() ? std::string() : xb::quoteLiteral(text) + " $ DRN65";
  // A rejected filter returns before the reload, so the grid's rows are not refreshed.
  if (xb::Status s = drn_.setFilter(filter); !s) {
    ShowError(s.message());
    return;
  }
  (void)drn_.goTop();
  model_->refresh();
  grid_->selectRow(0);
  // With exactly one hit a second Enter takes it, because onKey then finds the grid as its target.
  // With none or several the focus stays put for another search.
  if (model_->rowCount() == 1) grid_->setFocus();
}

void TFormDRDriverSeek::TakeCurrent() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Without a current row, as in an empty list, OK leaves the dialog open.
  if (recNo == 0) return;
  ResultRecNo = recNo;
  accept();
}

bool TFormDRDriverSeek::onKey(QObject* target, QKeyEvent* key) {
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter depends on where it is pressed: in the box it searches, in the grid it takes the row.
  // Both tests come before the key table, which has no entry for Enter.
  if (enter && target == EditSearch) {
    Search();
    return true;
  }
  if (enter && target == grid_) {
    TakeCurrent();
    return true;
  }
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && target != grid_) {
    const int row = grid_->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
    // From row 0, Up gives -1 and the selection stays, but the focus still goes to the list.
    if (row >= 0 && row < model_->rowCount()) grid_->selectRow(row);
    grid_->setFocus();
    return true;
  }
  return runKeyAction({{Qt::Key_F12, [this] { TakeCurrent(); }},
                       {Qt::Key_Escape, [this] { reject(); }},
                       {Qt::Key_F8,
                        [this] {
                          EditSearch->selectAll();
                          EditSearch->setFocus();
                        }}},
                      key->key());
}

void TFormDRDriverSeek::done(int result) {
  // Detached first, so the view can't ask the model for rows of a closed table. ResultRecNo was
  // stored before accept and stays valid for the opener.
  grid_->setModel(nullptr);
  drn_.close();
  PlacedDialog::done(result);
}
