// The recount of the dormant and top-customer lists: for every statistics
// row, the closed trips of one date range and their fares, written into
// DRS09 and DRS10. A recount holds the office-wide recount claim, a lock
// on LOG/RECOUNT.LCK of the data folder that only recounts take, so two
// recounts on any PCs never interleave (their rows would mix two ranges),
// while closing trips, which writes DRS, is never held up. The system
// drops the claim when its process ends, so a crashed PC leaves none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "customers/registers/RegisterView.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct RecountRequest {
  std::string_view first;  // "YYYY.MM.DD", included
  std::string_view last;   // "YYYY.MM.DD", included
  // Called before each statistics row with (its record number, the count);
  // the window shows it, throttled.
  std::function<void(uint32_t, uint32_t)> progress;
};

// Walks `statistics` (a DRS cursor) in record order and, seeking each
// customer's number followed by `first` in `trips` (a DRH cursor with the
// tag DRH01), counts his trips dated within the range and adds their fares
// DRH11; each row is written under its row lock. The cursors' orders and
// filters are cleared for the walk: the caller sets its own afterwards.
// Fails with a Korean message, before anything is written, when another
// recount holds the claim or the claim file cannot be made; and, saying how
// many rows were recounted, on a row another PC holds or a failed write:
// the list must not then be filtered on half-recounted values.
xb::Status recountPeriod(xb::Table& statistics, xb::Table& trips,
                         const std::filesystem::path& dataFolder, const RecountRequest& request);

// The dormant list: customers registered by `last` without a trip in the
// recounted range.
std::string dormantFilter(std::string_view last);
// The top list: a range total of at least `minAmount` in at least
// `minCount` trips (both 0: every customer).
std::string topFilter(int64_t minAmount, int64_t minCount);

// The range of a top-customer list: its label text ("일별: D",
// "월별 : M", "기간별: F ~ T") and its first and last day (a month runs from
// ".01" to ".31", compared as texts: every day of any month).
struct PeriodRange {
  QString text;
  std::string first;
  std::string last;
};
PeriodRange periodRange(RangeKind kind, const std::string& from, const std::string& to);
