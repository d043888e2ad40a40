// TFormCorpScope "다중선택 조건 ( ...이면서 ...인 )": up to eight conditions a
// partner shop must all meet. The conditions are kept in SLSCOPE.INI
// whichever way the dialog closes; the opener reads ConditionFilter after
// OK and marks the shops it passes, SelectShopsByConditions being the
// openers' one protocol around it.
#pragma once

#include <array>
#include <string>

#include "customers/PlacedDialog.h"
#include "customers/selection/ShopScope.h"

class AppContext;
class QCheckBox;
class TxEdit;
namespace xb {
class Table;
}

class TFormCorpScope : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormCorpScope(AppContext& context, QWidget* parent = nullptr);

  // Out: the xBase filter of the ticked conditions (set on every close).
  std::string ConditionFilter;

  QCheckBox* tickBox(ShopScopeKey key) const { return rows_[int(key)].tick; }
  TxEdit* fromField(ShopScopeKey key) const { return rows_[int(key)].from; }
  TxEdit* toField(ShopScopeKey key) const { return rows_[int(key)].to; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ShopScopeSettings fromControls() const;
  void padNumbers();

  AppContext& context_;
  std::array<ConditionRow, kShopScopeKeyCount> rows_;
};

// The openers' protocol: shows the dialog; on OK draws a fresh token into
// `*token` (the earlier selection lapses), marks every shop of `slc` the
// conditions pass and reports "전체 N개중에…M개의 자료가 선택되었습니다."
// in the plain box. A refused condition, or a row that cannot be written,
// is told with how many were marked. `slc`'s filter is cleared and its row
// taken up again either way. Cancel changes nothing. True when the dialog
// closed with OK. REQUIRES: `slc` open.
bool SelectShopsByConditions(AppContext& context, xb::Table& slc, std::string* token,
                             QWidget* owner = nullptr);
