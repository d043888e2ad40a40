// TFormDRWooSu, "우수고객/기간별실적통계": the customers whose closed trips of
// a day, month or period reach a minimum total and a minimum count, found
// by recounting every statistics row over the range.
#pragma once

#include <cstdint>

#include "customers/registers/RegisterView.h"
#include "customers/stats/StatsListWindow.h"

class TFormDRWooSu : public StatsListWindow {
  Q_OBJECT
 public:
  // Opens its tables in the context's data folder; `context` outlives it.
  explicit TFormDRWooSu(AppContext& context, QWidget* parent = nullptr);

  void Print() override;        // F9: the list as it stands
  void ChooseRange() override;  // F11: the range dialog, then the recount
  void ClearRange() override;   // F12
  // The recount of the range and the list at the minimums.
  void ShowTop(RangeKind kind, const std::string& from, const std::string& to, int64_t minAmount,
               int64_t minCount);
};
