// TFormDRHuman, "휴면고객명단": the customers registered by the end of a
// trip-date range who made no closed trip within it, found by recounting
// every statistics row over the range.
#pragma once

#include "customers/stats/StatsListWindow.h"

class TFormDRHuman : public StatsListWindow {
  Q_OBJECT
 public:
  // Opens its tables in the context's data folder; `context` outlives it.
  explicit TFormDRHuman(AppContext& context, QWidget* parent = nullptr);

  void Print() override;        // F9: the list as it stands
  void ChooseRange() override;  // F11: the range dialog, then the recount
  // The recount of [first, last] and the dormant list.
  void ShowDormant(const std::string& first, const std::string& last);
};
