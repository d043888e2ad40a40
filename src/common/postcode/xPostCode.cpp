// The postcode look-up and its picker; see xPostCode.h.
#include "common/postcode/xPostCode.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/postcode/PostcodeLookup.h"
#include "common/grids/RowGrid.h"
#include "common/ScreenCentre.h"
#include "common/grids/TableModel.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Joins the look-up rules to a picker window and to the edits that take the result. Each find
// builds a PostcodeLookup for that one call, with pickPostcode() as its picker; an accepted answer
// is copied into Zip, Address and DDD, which otherwise keep their former values. The picker window
// works on the look-up's own table and hands back a record number, and pickPostcode() puts the
// table on that record because the look-up reads its answer from there.
TxPostCode::TxPostCode(AppContext& context, TableOpener openDirectory, QWidget* owner)
    : context_(context), open_(std::move(openDirectory)), owner_(owner) {}

namespace {

bool take(const std::optional<PostcodeAnswer>& answer, TxPostCode& into) {
  if (!answer) return false;
  into.Zip = answer->zip;
  into.Address = answer->address;
  into.DDD = answer->ddd;
  return true;
}

}  // namespace

bool TxPostCode::FindByZip(std::string_view zip, std::string_view address) {
  PostcodeLookup lookup(open_, context_.dataFolder(),
                        [this](xb::Table& t) { return pickPostcode(t, owner_); });
  return take(lookup.findByZip(zip, address), *this);
}

bool TxPostCode::FindByAddress(std::string_view text) {
  PostcodeLookup lookup(open_, context_.dataFolder(),
                        [this](xb::Table& t) { return pickPostcode(t, owner_); });
  return take(lookup.findByAddress(text), *this);
}

bool TxPostCode::LookUpInto(TxEdit* zip, TxEdit* address, bool byZip) {
  // A postcode edit holding nothing but its dash is left alone here, whereas FindByZip() would
  // show the picker for it.
  if (byZip && TrimStr(zip->Text()) == "-") return false;
  const bool accepted =
      byZip ? FindByZip(zip->Text(), address->Text()) : FindByAddress(address->Text());
  if (!accepted) return false;
  // The edits are written only after a row was accepted, so a cancelled look-up leaves them as
  // typed. The area code is not passed to an edit; it stays in DDD for the caller.
  zip->SetText(Zip);
  address->SetText(Address);
  return true;
}

bool pickPostcode(xb::Table& directory, QWidget* owner) {
  TFormPostCode picker(directory, owner);
  if (picker.exec() != QDialog::Accepted) return false;
  // Goes to the accepted record again rather than trusting where the closed window left the table;
  // if that fails, the pick counts as refused.
  return directory.goTo(picker.acceptedRecNo()).isOk();
}

TFormPostCode::TFormPostCode(xb::Table& directory, QWidget* parent)
    : QDialog(parent, Qt::Tool), directory_(directory) {
  setObjectName(QStringLiteral("FormPostCode"));
  setWindowTitle(QStringLiteral("우편번호"));
  model_ = new TableModel(
      directory_, {{"ZIPCODE", QStringLiteral("우편번호"), 9}, {"ETC", QStringLiteral("주소"), 50}},
      this);
  // The record the look-up positioned on, noted before the model is refreshed, so that the grid
  // opens on it.
  const uint32_t start = directory_.eof() ? 0 : directory_.recNo();
  model_->refresh();
  grid_ = makeRowGrid(model_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TFormPostCode::AcceptRow);
  if (const int row = model_->rowOf(start); row >= 0) grid_->selectRow(row);

  QHBoxLayout* buttons = okCancelButtons(this, [this] { AcceptRow(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(560, 420);
  centreOnScreen(this);
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) { return handleKey(key->key()); });
}

void TFormPostCode::AcceptRow() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // A row deleted while the window was open is not accepted; the window stays open for another
  // choice.
  if (recNo == 0 || !directory_.goTo(recNo) || directory_.deleted()) return;
  accepted_ = recNo;
  accept();
}

bool TFormPostCode::handleKey(int key) {
  return runKeyAction({{Qt::Key_Return, [this] { AcceptRow(); }},
                       {Qt::Key_Enter, [this] { AcceptRow(); }},
                       {Qt::Key_F12, [this] { AcceptRow(); }},
                       {Qt::Key_Escape, [this] { reject(); }}},
                      key);
}
