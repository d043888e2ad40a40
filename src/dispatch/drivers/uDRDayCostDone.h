// TFormDRDayCostDone "마감자료 드라이버별 입금처리": the closed trips of a
// recent period with a driver and no cancel mark, by driver, date and time,
// where the desk's deposits are settled: Space stamps the deposit date of a
// trip with an amount (else opens the entry), F11 limits the list to one
// driver, F12 shows all again, F10 counts and sums the deposits.
#pragma once

#include <memory>
#include <string>

#include "customers/PlacedDialog.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "platform/table/Table.h"

class AppContext;
class QLabel;
class QTableView;
class TableModel;

class TFormDRDayCostDone : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRDayCostDone(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRDayCostDone() override;

  // In, before showing (the desk's OperatingDate and settings).
  std::string DepositDate;
  bool AmountInThousands = true;
  std::string DepositType = "1";
  int DepositValue = 10;

  // The span buttons: 0 one day, 1 seven days, 2 one month, 3 three months.
  void SetSpan(int span);
  void Settle();        // Space
  void ChooseDriver();  // F11
  void ShowTotals();    // F10
  int rowCount() const;
  QString countText() const;
  QTableView* grid() const { return grid_; }
  xb::Table& closedTrips() { return drh_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void applyFilter(const std::string& driver);
  void selectRecord(uint32_t recNo);
  bool onKey(QObject* target, QKeyEvent* key);

  AppContext& context_;
  xb::Table drh_;
  xb::Table drn_;
  xb::Table slwith_;
  std::unique_ptr<TableModel> model_;
  QTableView* grid_;
  QLabel* count_;
  QLabel* spanLabel_;
  int span_ = 0;
  bool shown_ = false;
};

// The desk's F7 (SpeedButtonCostInClick): the list over `settings` on the
// context's operating date, with the caller-ID popup off while it is open.
void SpeedButtonCostInClick(QWidget* owner, AppContext& context, const ReceptionSettings& settings);
