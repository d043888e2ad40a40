// The writes of the text-message order (F8) and the priority dispatch from
// the caller-ID log: the instruction mark with the restore of a cancelled
// row, and the new reception that drives from the start. Each runs in one
// unit of work with the day counters, so both paths count a day as the
// assignment does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// After a sent order: DRD32 := "◈" when it is still blank, and a cancelled
// row is restored (DRD20 blank, DRD33 "취소복구") with its date's count
// moved from cancelled back to driving. *restored tells whether it was.
// A row whose mark another PC set meanwhile is left alone (ok, nothing
// written). Fails, writing nothing, when the reception was closed,
// renumbered or deleted.
xb::Status markOrderSent(ReceptionTables& t, const LoadedReception& loaded, bool* restored);

// The reception a priority dispatch appends.
struct PriorityReception {
  std::string driver;        // trimmed
  std::string driverNumber;  // DRN01 of the picked driver, stamped with the time
  std::string telephone;     // formatted: DRD12 and DRD31
  std::string source;        // "DRM" customer, else a shop or nobody
  std::string code;          // DRD01 (customer) or DRD13C (shop)
  std::string member, name, vehicle, destination, destinationDetail;  // customer
  std::string shopName;                                               // DRD13
  int64_t shopPay = 0;                                                // DRD23
  std::string operatorName;                                           // DRD33
  bool sent = false;                                                  // DRD32 "◈"
  int64_t points = 0;                                                 // DRD43 when above 0
};

// Appends `r` as a driving reception of `date` at `now` under the next
// number of the day, claimed under the reception table's lock (*number);
// stamps the driver (DRN21/DRN22, found by number) and counts the row
// driving on its date. Its trip is in no month row (DRD45 -1).
// REQUIRES: `drn` is DRN.DBF opened with its tags.
xb::Status appendPriorityReception(ReceptionTables& t, xb::Table& drn, const PriorityReception& r,
                                   std::string_view date, std::string_view now,
                                   std::string* number);
