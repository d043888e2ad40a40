// Where a call enters the business data: the caller is looked up among the
// partner shops, then the customers, and one row is appended to the
// caller-ID log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/serving/ServedTables.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// The tables an incoming call needs, open while a caller-ID port is open:
// partner shops and customers (read), customer statistics (order SLM05)
// and the caller-ID log.
struct CidTables {
  xb::Table SLC;
  xb::Table DRM;
  xb::Table DRS;
  xb::Table CIDLOG;

  // CIDTableOpen: opens those of the four not open yet (SLC and DRM in
  // natural order, DRS in order SLM05), the first three from `source`
  // (through the table server in server mode), the log always from the
  // source's folder. Answers the first failure; the tables that opened stay
  // open.
  xb::Status open(const data::TableSource& source);
  // CIDTableClose: closes all four.
  void close();
  bool isOpen() const;
};

struct IncomingCallContext {
  std::string operatingDate;  // "YYYY.MM.DD", the log row's date
  std::string time;           // "HH:NN:SS", the clock time of the call
  std::string label;          // the line label (cut to 5 bytes by the table)
  bool countCalls = false;    // DRS_CALLINC: a known customer's call counts as a trip
};

struct IncomingCallResult {
  xb::Status status;   // failure: the log row could not be written
  // Failure: the caller could not be looked up (a table's server gone, a
  // damaged table); the card may be missing or incomplete.
  xb::Status lookup;
  std::string number;  // the number as logged (trailing blanks removed)
  std::string dbName;  // "SLC", "DRM" or empty
  std::string code;    // SLM05 as stored, or empty
  std::string card;    // the information card, empty for unknown callers
};

// Looks the caller up and appends the log row:
// - a shop whose digit keys (all but the pager's) equal the whole number
//   gives DBNAME "SLC" and the shop card;
// - otherwise a customer whose CID12 or CID27 equals the whole number gives
//   DBNAME "DRM", the customer card with the statistics before the call and
//   the departure text in MEMO2; with countCalls the statistics row gets
//   DRS06 := operating date and DRS07 + 1;
// - an empty number is a withheld call: NULL true, STAT "미표시".
// A look-up that fails does not lose the call: the row is written without
// a card, its MEMO saying that the look-up failed and why (lookupFailedText),
// and the failure is answered in `lookup`. REQUIRES: the tables open.
// The text of a failed look-up, for the log row and the operator.
QString lookupFailedText(const xb::Status& failure);

IncomingCallResult logIncomingCall(CidTables& tables, const IncomingCallContext& context,
                                   std::string_view number);
