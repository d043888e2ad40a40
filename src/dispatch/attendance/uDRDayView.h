// TFormDRDayView, the live driver board "운행 상황": a small window above
// the others listing, for the operating day, every driver not absent with
// his state, trips, amount and latest activity; his state is changed from
// the context menu and the day's trips recounted from the receptions. It
// refreshes every 7 seconds while it is the active window. Long-lived:
// each showing fixes the day and opens its tables, closing closes them.
// The rules live in DriverBoard.h.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "dispatch/attendance/DriverBoard.h"

class AppContext;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class TableModel;

namespace xb {
class Table;
}

class TFormDRDayView : public QWidget {
  Q_OBJECT
 public:
  explicit TFormDRDayView(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRDayView() override;

  // The day shown, "YYYY.MM.DD": the operating date at the last showing.
  const std::string& day() const { return day_; }
  QTableView* grid() const { return grid_; }
  TableModel* model() const { return model_; }
  QComboBox* orderBox() const { return order_; }
  QPushButton* recountButton() const { return recount_; }
  QTimer* refreshTimer() const { return timer_; }
  // The context menu: its information line, then the three states.
  QMenu* stateMenu() const { return menu_; }
  QAction* infoLine() const { return info_; }

 public slots:
  // Fills the menu's information line from the selected driver.
  void PrepareMenu();
  void SetState(board::DriverState state);
  void Recount();
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyOrder();
  void closeTables();
  void restartTimer();
  std::string selectedName();

  AppContext& context_;
  std::unique_ptr<xb::Table> display_;
  std::unique_ptr<xb::Table> update_;
  std::unique_ptr<xb::Table> drd_;
  std::string day_;
  std::string dd_;
  TableModel* model_ = nullptr;
  QTableView* grid_;
  QComboBox* order_;
  QPushButton* recount_;
  QTimer* timer_;
  QMenu* menu_;
  QAction* info_;
};
