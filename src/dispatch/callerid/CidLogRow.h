// What the caller-ID log window decides about one log row, without a
// window: the name column, the card, the number display, which commands are
// allowed, the stamps it writes and the reception it jumps to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dispatch/callerid/xWebLets114.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

// One row of CIDLOG.DBF, CP949 texts as stored.
struct CidLogRow {
  uint32_t recNo = 0;
  std::string date, time, com, tel;
  bool withheld = false;  // NULL
  std::string memo, stat, opname, dbName, code, memo2;
};

// The current row of the log table.
CidLogRow readCidLogRow(const xb::Table& log);

// The name column: the value after the 11-byte label of the card's first
// line (a customer's name, a shop's number), cut to kCidLogNameBytes; "？"
// when the caller is in neither table.
constexpr int kCidLogNameBytes = 10;
std::string cidLogNameColumn(const CidLogRow& row);

// Numbers whose area code is 02 to 06 are asked of the directory; mobile
// numbers and all others are not.
bool isDirectoryLandline(const std::string& tel);

// The card of an unknown caller found in the directory.
std::string directoryCardText(const DirectoryEntry& entry);

struct CidLogRowState {
  std::string card;       // CP949
  std::string led;        // the number display
  bool receive = false;   // F2
  bool showCard = false;  // F5
  bool reminder = false;  // F8
  bool dispatch = false;  // F9
  bool lookUp = false;    // start a directory look-up for the row's number
};

// The row-change step. `receptionToday`: the caller has a reception on the
// operating date; `priorityAllowed`: the F9 check box is ticked.
CidLogRowState cidLogRowState(const CidLogRow& row, const DirectoryCache& cache,
                              bool receptionToday, bool priorityAllowed);

// The reception key of a caller on a date: date + number blank-padded to
// the key's 13 bytes, so a short number never matches a longer one.
std::string receptionKey(const std::string& operatingDate, const std::string& tel);

// Writes STAT and OPNAME of log row recNo (locked, written, unlocked). A row
// another PC deleted is refused and left as it is; on any failure nothing
// is written and no lock is kept.
xb::Status stampCidLogRow(xb::Table& log, uint32_t recNo, const std::string& state,
                          const std::string& operatorName);

// F8's target on the reception table (order DRD0431): the last reception
// of the caller on the date; nothing when there is none.
struct ReceptionTarget {
  std::string cancelled;  // DRD20
  uint32_t recNo = 0;
};
std::optional<ReceptionTarget> findTodaysReception(xb::Table& drd, const std::string& key);
