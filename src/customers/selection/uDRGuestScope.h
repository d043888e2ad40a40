// TFormDRGuestScope, "다중선택 조건 ( ...이면서 ...인 )": the operator ticks
// conditions on the statistics and on the cards, and every customer meeting
// all of them is marked with a selection token the opener then shows. The
// rules live in GuestScopeConditions and GuestScopeRun; this is their window,
// and SelectCustomersByConditions the openers' one protocol around it.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "customers/selection/GuestScopeConditions.h"

class AppContext;
class QCheckBox;
class QProgressBar;
class TxEdit;
namespace xb {
class Table;
}

class TFormDRGuestScope : public QDialog {
  Q_OBJECT
 public:
  // Shows the conditions as DRSCOPE.INI of the program's LOG folder holds
  // them (the trip, dormancy and anniversary dates start afresh).
  explicit TFormDRGuestScope(AppContext& context, QWidget* parent = nullptr);

  // In, set before showing. REQUIRES: both open, outliving the dialog.
  xb::Table* CustomerTable = nullptr;  // the opener's grid cursor
  xb::Table* StatsTable = nullptr;     // a statistics cursor free for filtering
  std::string SelectionToken;          // the opener's fresh token
  bool SmsOnly = false;                // text-message mode
  // Out: the token the card conditions wrote; empty when they marked none.
  std::string ResultToken;

  // The controls of a condition (no `to` field: nullptr).
  QCheckBox* tickBox(ScopeKey key) const { return rows_[int(key)].tick; }
  TxEdit* fromField(ScopeKey key) const { return rows_[int(key)].from; }
  TxEdit* toField(ScopeKey key) const { return rows_[int(key)].to; }

  // OK (F12): marks. An empty count or amount,
  // or a condition the engine refuses, is told and nothing is marked; the
  // dialog stays open. A run stopped by a failed write is told with how
  // many were marked, and the dialog closes as cancelled. The position is
  // saved only when the dialog closes with OK; the conditions are stored
  // whichever way it closes.
  void Ok();

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GuestScopeSettings fromControls() const;
  void pickClass();

  AppContext& context_;
  std::array<ConditionRow, kScopeKeyCount> rows_;
  QProgressBar* Gauge;
};

// The openers' protocol: draws a fresh token into `*token` (the earlier
// selection lapses, also on Cancel), shows the dialog, adopts its
// ResultToken, and on OK filters `customers` on the selected rows, asking
// "전체 N개중에…선택된 자료만 보시겠습니까?" (none selected: no filter). A
// failure is told. True when the dialog closed with OK.
bool SelectCustomersByConditions(AppContext& context, xb::Table& customers, xb::Table& statistics,
                                 std::string* token, bool smsOnly, QWidget* owner = nullptr);
