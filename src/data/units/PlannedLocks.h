// Units that lock only the rows they will write, found from the tables
// before the locks and found again under them. When another PC changed
// the tables between the look and the locks, the try writes nothing and
// the unit is declared anew with what it found; the last of three tries
// locks its tables whole, whatever they hold, so a busy office cannot keep
// a unit looking again for ever.
#pragma once

#include "platform/table/Status.h"

namespace data {

// Runs `once(plan, &found)` from `plan`, the rows found before the locks;
// a Plan is comparable and has `bool wholeTables`, set on the last try.
// `once` answers ok with *found (its wholeTables as the plan's) when it
// found the tables no longer matching the plan and wrote nothing; a found
// plan equal to the one it ran with, or an error, ends the run.
template <class Plan, class Once>
xb::Status runPlanned(Plan plan, Once once) {
  constexpr int kTries = 3;
  for (int attempt = 1;; ++attempt) {
    plan.wholeTables = attempt == kTries;
    Plan found;
    xb::Status s = once(plan, &found);
    if (!s || plan.wholeTables || found == plan) return s;
    plan = found;
  }
}

}  // namespace data
