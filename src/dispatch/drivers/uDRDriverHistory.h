// TFormDRDriverHistory "드라이버 운행이력": the closed trips of one driver,
// on its own DRH cursor in tag DRH10 limited to the driver's whole padded
// name, the latest current. F4 deletes the current trip after the
// administrator password, taking its amount back from the shop's ledgers as
// the archive's delete does; F7 prints the list (TDRPrt03).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "customers/PlacedDialog.h"
#include "dispatch/closing/ShopLedgers.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Table.h"

class AppContext;
class QTableView;
class TableModel;

class TFormDRDriverHistory : public PlacedDialog {
  Q_OBJECT
 public:
  // `driverName` (CP949) as the register's name edit shows it;
  // `adminCheck` asks the administrator password (unset: deletion refused).
  TFormDRDriverHistory(AppContext& context, const std::string& driverName,
                       std::function<bool()> adminCheck = {}, QWidget* parent = nullptr);
  ~TFormDRDriverHistory() override;

  void DeleteTrip();  // F4
  void PrintTrips();  // F7
  int rowCount() const;
  QTableView* grid() const { return grid_; }

 protected:
  void done(int result) override;

 private:
  bool onKey(QObject* target, QKeyEvent* key);
  void refresh(uint32_t recNo);

  AppContext& context_;
  std::string name_;  // trimmed
  std::function<bool()> adminCheck_;
  xb::Table drh_;
  // The delete's tables, opened at the first delete.
  ReceptionTables trips_;
  ShopLedgers ledgers_;
  std::unique_ptr<TableModel> model_;
  QTableView* grid_;
};
