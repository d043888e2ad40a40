// TFormPL210 / TFormPL220 / TFormPL230: each partner shop's sales of a
// month, quarter or half-year against the period before, from the shop
// sales ledgers (PLMM, PLYQ, PLYH), with the period's total, a find (F5),
// the ten best shops as a chart (F11) and the print of rising or falling
// shops (F12). One class; the family member says what differs. The window
// only reads the ledgers. The menu asks the administrator password first.
#pragma once

#include <QDialog>
#include <string>

#include "common/WindowForwards.h"
#include "platform/table/Table.h"
#include "reports/shops/ShopSalesStats.h"

class TDemoForm2;

class TFormPL210 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPL210(AppContext& context, QWidget* parent = nullptr)
      : TFormPL210(context, reports::monthFamily(), parent) {}

  // Year and period as the up-downs would set them (the period held in its
  // range); the list and the total follow.
  void setPeriod(int year, int period);
  int year() const;
  int period() const;
  // Order item 0..4: PL02, PL03, PL04, PL05, PL06; that column turns yellow.
  void chooseOrder(int item);
  // The print after the condition dialog: kind 1 rising, 2 falling.
  void printTrend(int kind, int count);
  // What the chart shows: the ten best shops of the period and the titles.
  void fillChart(TDemoForm2& chart);

  xb::Table& table() { return table_; }
  QTableView* grid() const { return grid_; }
  QTableView* sideGrid() const { return sideGrid_; }
  HighlightModel* model() const { return model_; }
  QString totalText() const;
  QString countText() const;

 protected:
  TFormPL210(AppContext& context, const reports::ShopSalesFamily& family, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool openTables();
  void showPeriodTotal();
  void rowChanged();
  void find();
  void showChart();
  void print();
  // The list shows the table's current row.
  void selectCurrent();

  AppContext& context_;
  const reports::ShopSalesFamily& family_;
  xb::Table table_, side_;
  bool opened_ = false;
  int order_ = 3;
  QSpinBox* year_;
  QSpinBox* period_;
  QComboBox* orders_;
  QLabel* status_;
  QLabel* count_;
  QLabel* total_;
  HighlightModel* model_;
  QTableView* grid_;
  TableModel* sideModel_ = nullptr;
  QTableView* sideGrid_ = nullptr;
};

class TFormPL220 : public TFormPL210 {
  Q_OBJECT
 public:
  explicit TFormPL220(AppContext& context, QWidget* parent = nullptr)
      : TFormPL210(context, reports::quarterFamily(), parent) {}
};

class TFormPL230 : public TFormPL210 {
  Q_OBJECT
 public:
  explicit TFormPL230(AppContext& context, QWidget* parent = nullptr)
      : TFormPL210(context, reports::halfFamily(), parent) {}
};
