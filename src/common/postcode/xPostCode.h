// TxPostCode, the postcode look-up the cards call on Enter in a postcode or
// address field, and its picker window TFormPostCode.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/TableOpener.h"
#include "common/WindowForwards.h"

namespace xb {
class Table;
}

class TxPostCode {
 public:
  // `openDirectory` opens POSTCODE.DBF (POSTCODETableOpen) in the context's
  // data folder. `context` outlives the object.
  TxPostCode(AppContext& context, TableOpener openDirectory, QWidget* owner = nullptr);

  // Results (CP949), empty until a look-up succeeds: ZIPCODE and DDD as
  // stored (their blanks kept), the address as PostcodeLookup builds it.
  std::string Zip;
  std::string Address;
  std::string DDD;

  // See PostcodeLookup: true when a row was accepted (results then set).
  bool FindByZip(std::string_view zip, std::string_view address);
  bool FindByAddress(std::string_view text);
  // A card's postcode and address fields: looks up by the zip typed (the
  // address a hint) or by the address text and writes an accepted row into
  // both. False when none was accepted or the zip holds only its mask "-".
  bool LookUpInto(TxEdit* zip, TxEdit* address, bool byZip);

 private:
  AppContext& context_;
  TableOpener open_;
  QWidget* owner_;
};

class TFormPostCode : public QDialog {
  Q_OBJECT
 public:
  // A stay-on-top picker over `directory` (open, positioned), which
  // outlives the window; the grid starts on the table's current row.
  explicit TFormPostCode(xb::Table& directory, QWidget* parent = nullptr);

  // Enter, F12, double click: accepts when a row is current; with no row
  // it does nothing.
  void AcceptRow();
  // The accepted row's record (0 before OK). The grid moves the table as it
  // paints, so the opener goes to this record after the window has closed.
  uint32_t acceptedRecNo() const { return accepted_; }

  QTableView* grid() const { return grid_; }

 protected:
 private:
  bool handleKey(int key);

  xb::Table& directory_;
  TableModel* model_;
  QTableView* grid_;
  uint32_t accepted_ = 0;
};

// Shows TFormPostCode modally over `directory`; true after OK, the table
// then standing on the accepted row. The picker TxPostCode uses.
bool pickPostcode(xb::Table& directory, QWidget* owner);
