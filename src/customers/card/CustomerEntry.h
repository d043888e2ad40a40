// What the customer card shows of one customer: the card row of DRM and its
// statistics row of DRS, as the card's fields hold them (CP949 texts), and
// how such a pair is read from the tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "customers/EntryField.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct CustomerEntry {
  std::string number;                  // SLM05, stored form (right-aligned, width 10)
  std::string regDate;                 // SLM07
  std::string klass;                   // SLM04
  std::string name;                    // SLM01
  std::string vehicle;                 // SLM02
  std::string member;                  // DRM05
  std::string mobile;                  // SLM12
  std::string phone;                   // SLM27
  std::string addr1;                   // SLM22
  std::string addr2;                   // SLM23
  std::string postcode;                // SLM21
  std::string mailUser;                // SLM18 before the "@"
  std::string mailSite;                // SLM18 after it
  std::string anniv1, anniv2, anniv3;  // SLM51 .. SLM53
  std::string origin, originNote;      // DRD06, DRM01
  std::string dest, destNote;          // DRD08, DRM02
  std::string memo;                    // SLM88

  bool operator==(const CustomerEntry&) const = default;
};

struct CustomerStats {
  std::string referrerNo;    // DRS01
  std::string referrerName;  // DRS02
  int64_t points = 0;        // DRS03
  int64_t referrals = 0;     // DRS04
  int64_t total = 0;         // DRS05
  std::string lastTrip;      // DRS06
  int64_t trips = 0;         // DRS07
  int64_t amount = 0;        // DRS08

  bool operator==(const CustomerStats&) const = default;
};

// The current DRM row as the card shows it: the number, dates, telephones
// and postcode as stored, the other texts trimmed, SLM18 split by
// SplitMailAddress. REQUIRES: a current row.
CustomerEntry readCustomer(const xb::Table& drm);
// The current DRS row's referrer and counters.
CustomerStats readStats(const xb::Table& drs);

// Moves `drs` (SLM05 order, scope cleared: the card leaves a referral
// scope on it) to the statistics row of `number`; found() tells whether
// there is one.
xb::Status seekStats(xb::Table& drs, const std::string& number);

// "a@b" -> {"a", "b"} at the first "@", trimmed first; without an "@" the
// whole text is the user part.
void SplitMailAddress(const std::string& stored, std::string* user, std::string* site);

// Every text member of the card with the DRM field it shows (nullptr for
// the two mail parts, which share SLM18), for code that reads or compares
// a card field by field.
using CustomerField = EntryTextField<CustomerEntry>;
std::span<const CustomerField> customerFields();
