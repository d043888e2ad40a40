// TFormDRCorpHistory "과거내역": the closed trips one partner shop ordered,
// read-only, on its own DRH cursor in the order of tag DRH13C limited to the
// shop's number, the latest trip current. A blank number lists nothing.
#pragma once

#include <memory>
#include <string>

#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class AppContext;
class QTableView;
class TableModel;

class TFormDRCorpHistory : public PlacedDialog {
  Q_OBJECT
 public:
  // `shopNumber` as the card stores it (10 characters, right-aligned);
  // `shopName` (CP949) goes into the caption.
  TFormDRCorpHistory(AppContext& context, const std::string& shopNumber,
                     const std::string& shopName, QWidget* parent = nullptr);
  ~TFormDRCorpHistory() override;

  QTableView* grid() const { return grid_; }
  // Trips listed.
  int rowCount() const;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  xb::Table drh_;
  std::unique_ptr<TableModel> model_;
  QTableView* grid_;
};
