// The driver-totals print.
#include "reports/trips/uDRPrt91.h"

#include "platform/table/Table.h"

namespace {
// Sums trips per driver and prints the drivers in pairs, two to a line. record gathers sums in
// current_ until the driver changes; flushDriverGroup then keeps them as the left half or prints
// them as the right one. No later row closes the last driver, so pageFooter does it at the end.
const reports::ReportForm kForm91{"DRPRT#91.txt", "DRPRT#91", 10, 6, 4, 8, false};
constexpr const char* kTrips = "99,999";
}  // namespace

TDRPrt91::TDRPrt91(const std::filesystem::path& dataFolder, xb::Table& table)
    : TripGroupReport(dataFolder, table, kForm91, "DRH10") {}

void TDRPrt91::reportBegin() {
  drivers_ = 0;
  started_ = false;
  pendingHalf_ = 1;
  left_ = right_ = current_ = overall_ = {};
}

void TDRPrt91::record() {
  const std::string driver = table_.getString("DRH10");
  // Only neighbouring rows are compared, so the table must be in driver order; a driver met again
  // later would count twice.
  if (started_ && driver != current_.name) {
    flushDriverGroup();
    current_ = {};
  }
  current_.name = driver;
  started_ = true;
  const reports::GroupSums sums = totals_.take();
  current_.sums.add(sums);
  overall_.sums.add(sums);
}

void TDRPrt91::flushDriverGroup() {
  ++drivers_;
  if (pendingHalf_ == 1) {
    left_ = current_;
    // At the end no partner can follow: three drivers give one full line and one with its right
    // half empty.
    if (atEnd())
      printDriverPairLine(false);
    else
      pendingHalf_ = 2;
  } else {
    right_ = current_;
    printDriverPairLine(true);
    pendingHalf_ = 1;
    left_ = right_ = {};
  }
}

void TDRPrt91::printDriverPairLine(bool withRight) {
  using reports::masked;
  // Without a right half its values print as empty text, not as masked zeros.
  auto text = [withRight](std::string value) { return withRight ? value : std::string(); };
  // drivers_ is already raised, so .SEQ is the number of the line's last driver: 2, 4, then 5 for
  // a fifth alone.
  print(6, {{".SEQ", std::to_string(drivers_)},
            {".NAME1", left_.name},
            {".CNT1", masked(left_.sums.trips, kTrips)},
            {".COST1", masked(left_.sums.cost, reports::kAmountMask)},
            {".DRH14L", masked(left_.sums.deposit, reports::kAmountMask)},
            {".DRH23L", masked(left_.sums.shopPay, reports::kAmountMask)},
            {".NAME2", text(right_.name)},
            {".CNT2", text(masked(right_.sums.trips, kTrips))},
            {".COST2", text(masked(right_.sums.cost, reports::kAmountMask))},
            {".DRH14R", text(masked(right_.sums.deposit, reports::kAmountMask))},
            {".DRH23R", text(masked(right_.sums.shopPay, reports::kAmountMask))}});
}

void TDRPrt91::pageFooter() {
  if (!atEnd()) return;
  // An empty selection prints no driver line and counts no driver.
  if (started_) flushDriverGroup();
  using reports::masked;
  print(7);
  print(8, {{".SEQ ", "(" + std::to_string(drivers_) + ")"},
            {".CNTS", masked(overall_.sums.trips, kTrips)},
            {".COSTS", masked(overall_.sums.cost, reports::kAmountMask)},
            {".DRH14S", masked(overall_.sums.deposit, reports::kAmountMask)},
            {".DRH23S", masked(overall_.sums.shopPay, reports::kAmountMask)}});
  print(9);
}
