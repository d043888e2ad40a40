// Closing receptions into the closed-trip archive: the customer's card and
// statistics, points, the referrer's points, the shop's ledgers and the
// closed trip are written and the reception removed in one unit of work, so
// a close happens whole or not at all, also when the process dies half-way
// (the unit's intent file is rolled back at the next open) or a lock times
// out. Plain class: the desk's buttons call it through ClosingCommands.h.
//
// Every close locks the reception row first and re-reads it: a row closed or
// removed by another PC meanwhile is skipped, never closed twice. It locks
// only the rows it writes (the customer's card and statistics rows, the
// referrer's), found before the locks and found again under them, and
// appends closed trips and change-log rows without their tables' locks;
// whole tables only where a new customer takes a number, a customer gets
// his first statistics row or a shop ledger the first row of a period (the
// shop's period rows otherwise, and the later ones it rechains). So closings on
// several PCs, and the saves beside them, do not wait for each other. A closed
// trip equal to the one the reception makes in every field it carries
// (customer, date, number, times, places, amounts, remarks) was written by
// a closing that stopped before removing the reception (a program without
// units of work): only the reception is removed then. A trip that merely
// shares the date and number is another trip, and the reception is closed.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/AppContext.h"
#include "data/units/RowChange.h"
#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "dispatch/closing/ShopLedgers.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

enum class CloseResult {
  Closed,            // a closed trip was written
  CancelledRemoved,  // a cancelled reception, removed without a closed trip
  AlreadyClosed,     // its closed trip existed: only the reception was removed
  Gone               // closed or deleted by another PC meanwhile: nothing done
};

struct CloseOutcome {
  CloseResult result = CloseResult::Gone;
  std::string customerNo;  // SLM05 as stored (Closed only)
  bool newCustomer = false;
  TripPoints points;
  // Counters that stopped at their largest value, for the operator.
  std::vector<QString> notices;
};

// The closed trip a reception makes, as field values: written by the close
// and compared with a trip already in the archive (DRH40 and DRH31, which
// depend on what the close posts, are set apart).
struct TripFields {
  std::vector<std::pair<const char*, std::string>> texts;
  std::vector<std::pair<const char*, int64_t>> numbers;
  std::vector<std::pair<const char*, std::string>> memos;  // empty: not written
  data::RowChange change() const;
  // Whether the current row of `drh` holds every value (texts compared
  // without trailing blanks).
  bool sameAs(const xb::Table& drh) const;
};

struct CloseAllReport {
  int closed = 0;   // closed trips written
  int removed = 0;  // cancelled rows removed, and rows found already closed
  int skipped = 0;  // rows another PC closed meanwhile
  // One line per row that stayed open: reception number, name and reason.
  std::vector<QString> failures;
  std::vector<QString> notices;
  int failed() const { return int(failures.size()); }
};

class TripClosing {
 public:
  // Borrows `tables` (open, the desk's); they must outlive this object.
  TripClosing(ReceptionTables& tables, ReceptionSettings settings, Clock clock);

  // Opens the change log, the side table of closing records and the three
  // shop ledgers of the tables' folder.
  xb::Status open();
  // The desk's copy of the settings after its settings window returns OK.
  void setSettings(const ReceptionSettings& s) { settings_ = s; }
  ShopLedgers& ledgers() { return ledgers_; }

  // Closes reception row `recNo` of DRD. Ok with *out telling what was done
  // (Gone included); a failure (lock busy, a value too wide for the closed
  // trip, an engine error) leaves every table as it was. REQUIRES: open().
  xb::Status closeReception(uint32_t recNo, CloseOutcome* out);

  // Closes every reception in entry order except today's rows without a
  // driver (`operatingDate`). A row that fails stays open and is listed; the
  // run goes on with the next row. `progress` (may be empty) hears each row
  // done of the total. The reception cursor's order and filter are kept.
  CloseAllReport closeAll(std::string_view operatingDate,
                          const std::function<void(int done, int total)>& progress = {});

 private:
  struct Customer;
  struct LockPlan;
  LockPlan planLocks(uint32_t recNo);
  xb::Status closeUnder(uint32_t recNo, const LockPlan& plan, LockPlan* found, CloseOutcome* out);
  xb::Status identify(const std::string& digits, const std::string& givenNo, Customer* c);
  bool sameTripClosed(const std::string& customerNo, const std::string& date,
                      const std::string& number, const TripFields& trip);

  ReceptionTables& t_;
  ReceptionSettings settings_;
  Clock clock_;
  xb::Table slevent_;
  xb::Table sideRecords_;  // closing records too long for DRH31
  ShopLedgers ledgers_;
};

// The refusal when a closed-trip amount does not fit its field.
extern const char* const kAmountTooWideMessage;
