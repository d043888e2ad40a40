// TFormDRScanDRM, the customer search popup through which every new
// reception typed at the desk starts: a name, vehicle or telephone text (or
// "/" and a member number) filters the desk's customer cursor; the operator
// chooses the customer found ("FOUND"), takes the text as a new caller
// ("NEW") or cancels. The filter is removed whenever the popup closes.
#pragma once

#include <QString>
#include <cstdint>

#include "customers/PlacedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableModel;

namespace xb {
class Table;
}

class TFormDRScanDRM : public PlacedDialog {
  Q_OBJECT
 public:
  // `customers` (the desk's DRM cursor) outlives the popup.
  explicit TFormDRScanDRM(xb::Table& customers, QWidget* parent = nullptr);

  uint32_t FoundRecNo = 0;  // out: the chosen customer ("FOUND")
  QString ResultCode;       // out: "FOUND", "NEW", "CANCEL"; empty when closed by the frame
  QString EnteredText;      // out: the search text, trimmed ("NEW")

  QLineEdit* searchEdit() const { return search_; }
  QLabel* line1() const { return line1_; }
  QLabel* line2() const { return line2_; }
  QTableView* grid() const { return grid_; }
  QPushButton* selectButton() const { return select_; }
  QPushButton* newButton() const { return new_; }

 public slots:
  void SearchCustomers();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void finish(const char* code);
  void chooseInGrid();
  void reopenSearch();
  void setGridShown(bool shown);

  xb::Table& drm_;
  TableModel* model_;
  QLineEdit* search_;
  QLabel* line1_;
  QLabel* line2_;
  QTableView* grid_;
  QPushButton* select_;
  QPushButton* new_;
};
