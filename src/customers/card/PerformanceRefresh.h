// Before the card orders customers by trip count or amount, the count
// (DRM03) or amount (DRM04) kept on each card is refreshed from its
// statistics row (DRS07 / DRS08; 0 without one).
#pragma once

#include <functional>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

enum class Performance { Count, Amount };

// Refreshes every customer of `drm` from `drs` (any order; both are left
// in natural order with their filters as they were). Every value is checked
// against the card's field before the first write; one that does not fit
// is reported naming the field and customer, and nothing is written. The
// cards are then written under DRM's table lock, only where the value
// changed; a failed write stops the run and says how many were done.
// `step` is called once per customer written or passed.
xb::Status refreshPerformance(xb::Table& drm, xb::Table& drs, Performance which,
                              const std::function<void()>& step);
