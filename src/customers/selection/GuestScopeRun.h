// The marking run of the multi-criteria customer selection, without a
// window: the statistics phase marks the customers whose DRS row passes with
// the opener's token, the customer phase re-marks those (or, when the first
// phase marked none, every customer) passing the card conditions with a new
// token.
#pragma once

#include <QRandomGenerator>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "customers/selection/GuestScopeConditions.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct GuestScopeRun {
  // The opener's customer table (its grid's cursor) and a statistics table
  // of its own; both open, outliving the run.
  xb::Table* customers = nullptr;
  xb::Table* statistics = nullptr;
  std::string selectionToken;  // written by the statistics phase
  bool smsOnly = false;        // only customers who take messages on a mobile
  // Called once per row of either phase with (done, total): the window
  // steps its gauge and processes pending events there.
  std::function<void(int, int)> progress;
  QRandomGenerator* random = QRandomGenerator::system();

  // Out.
  // The customer phase's token; empty when that phase did not run, or
  // marked none without the statistics phase having marked any.
  std::string resultToken;
  int markedByStatistics = 0;
  int markedByCustomers = 0;
};

// Runs the phases whose text is not empty. The statistics table's filter is
// cleared afterwards; the customer table keeps the customer phase's filter
// (the opener replaces it) and gets its order back.
// A filter the engine refuses stops the run with a Korean message before
// anything of that phase is marked (the engine would keep the old filter,
// and the run would mark every row under it). A row that cannot be written
// stops the run with a message saying how many were marked.
xb::Status runGuestScope(GuestScopeRun& run, const ScopeTexts& texts);
