// Driver assignment (F5) as the desk's rules: the reception handed to the
// driver chosen in the picker, the driver's assignment stamp, the day
// counters, the driver's month row and the reception's driver, times and
// deposit, all in one unit of work, checked under the reception's lock
// against what the desk saw when the picker opened. The text messages go
// afterwards (AssignmentCommand.h); nothing here shows a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// What the driver picker returned on OK (its out-fields).
struct PickedDriver {
  std::string name;    // DRN03 as stored (blank when the table was empty)
  std::string number;  // DRN01 as stored
  int64_t depositPercent = 0;
  int minutes = 0;
  bool sendSms = false;
  std::string smsPrefix;  // trimmed
  bool sendWithoutAsking = false;
};

// The reception as the desk saw it when the picker opened.
struct AssignmentStart {
  LoadedReception loaded;
  std::string driver;      // DRD10, trimmed
  bool cancelled = false;  // DRD20 not blank
};
// The start of the current row of `drd`.
AssignmentStart assignmentStartOf(const xb::Table& drd);

struct AssignmentOutcome {
  bool written = false;  // false: no driver chosen, nothing changed
  std::string driver;    // the chosen name, trimmed
  std::string mobile;    // the chosen driver's DRN06, trimmed; empty when not found
  bool posted = false;   // a month row got the trip (DRD45 its date)
};

// The deposit rule "4" at assignment: the driver's percentage of the fare,
// cut to whole thousands when the settings ask; the old value otherwise
// (another rule, or no fare).
int64_t assignmentDeposit(const ReceptionSettings& s, int64_t fare, int64_t percent,
                          int64_t current);

// Hands `start`'s reception to `picked` on `operatingDate` at `now` ("HH:NN"):
// - the old driver's DRN21/DRN22 cleared, the new one's stamped (found by
//   DRN01; not found: no stamp, empty mobile);
// - counts: waiting -> driving for a first assignment, cancelled -> driving
//   for a re-order (as the restore does), none for a re-assignment;
// - month: the old driver's trip taken off the day DRD45 names (not for a
//   cancelled row: the cancel did), the new trip posted to the operating
//   day when the reception belongs to the operating month and the driver
//   has a row (DRD45 := that date, else -1); `dataFolder`/MONTH is used;
// - the reception: DRD10, DRD05, DRD44, DRD16 (DRS_AUTOCOSTIN), DRD14
//   (rule "4"), DRD45, and the restore marks of a cancelled row.
// A blank picked name changes nothing. Fails, writing nothing, when the
// reception was closed, renumbered or deleted, or another PC changed its
// driver or cancel mark since `start` (kAssignmentChangedMessage), or with
// the unit's error. REQUIRES: `drn` is DRN.DBF opened with its tags.
xb::Status assignDriver(ReceptionTables& t, xb::Table& drn, const ReceptionSettings& s,
                        const AssignmentStart& start, const PickedDriver& picked,
                        std::string_view operatingDate, std::string_view now,
                        AssignmentOutcome* out);

extern const char* const kNoReceptionToAssignMessage;
extern const char* const kAssignmentChangedMessage;
