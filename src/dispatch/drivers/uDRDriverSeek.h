// TFormDRDriverSeek "자료검색": finds drivers by a part of their number and
// name (DRN65) on its own cursor of DRN.DBF and hands back the chosen row.
#pragma once

#include <cstdint>
#include <memory>

#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class AppContext;
class QTableView;
class TableModel;
class TxEdit;

class TFormDRDriverSeek : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRDriverSeek(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRDriverSeek() override;

  // Out, after OK: the chosen driver's record number.
  uint32_t ResultRecNo = 0;

  // Enter in the search box: the rows whose key holds the text (upper-cased,
  // taken literally); one row left moves the focus to the list.
  void Search();
  void SetSearchText(const std::string& text);
  int rowCount() const;
  QTableView* grid() const { return grid_; }
  // OK on the list's current row.
  void TakeCurrent();

 protected:
  void done(int result) override;

 private:
  bool onKey(QObject* target, QKeyEvent* key);

  AppContext& context_;
  xb::Table drn_;
  std::unique_ptr<TableModel> model_;
  QTableView* grid_;
  TxEdit* EditSearch;
};
