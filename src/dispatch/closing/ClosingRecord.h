// What one closing posted, kept with its closed trip so that un-closing and
// deleting take back exactly that: whatever the point settings, the
// referrer's statistics row, the counters' ranges or the driver's day are
// by then.
//
// The record lives in the trip's DRH31 (a field of the closed-trip layout
// that nothing else reads, 14 characters): one number built from the values
// that differ from their usual ones, a lead character then digits in base
// 94 (the printable characters from "!" on). A counter stopped at its top
// moves by less than the fare; that shortfall is written against the fare,
// so it takes no more digits than the fare itself. A posting that still
// does not fit (several extreme values in one close) is kept whole in a
// table beside the closed trips (ClosingSideRecords.h), and DRH31 names its
// row: every close gets its record, none is refused for it.
//
// Stored records of earlier builds are still read: those that start with a
// letter (they name the referrer's statistics row by its record number) and
// those that start with "~". Trips closed before any record hold blank or a
// caller number there: they read as no record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ClosingPosting {
  int64_t points = 0;       // the customer's DRS05
  int64_t remaining = 0;    // the customer's DRS03
  int64_t trips = 1;        // the customer's DRS07
  int64_t amount = 0;       // the customer's DRS08; usually the fare as closed
  int64_t referral = 0;     // the referrer's (DRH40) DRS05
  int64_t referralOwn = 0;  // the referrer's DRS04
  // Who got the referral points, when anybody did: the registration key
  // (registrationKey()) of his statistics row, which neither a pack that
  // moves rows nor his number given again to a newcomer fakes.
  uint32_t referrerKey = 0;
  // A record of the build before names his statistics row (record number)
  // instead; 0 otherwise.
  uint32_t referrerRow = 0;
  // The reception's DRD45 (the driver's day its trip was posted to: 0 its
  // own date, -1 none, else yyyymmdd) and DRD11 (the fare before rounding).
  int64_t postedStamp = 0;
  int64_t receptionFare = 0;
  bool salesPosted = false;  // the shop's ledgers got the trip's sales
  // The reception named no referrer (DRD40 blank) while the closed trip's
  // DRH40 holds the one of the customer's statistics: the reopened reception
  // gets none again. Records of earlier builds read false.
  bool referrerUnnamed = false;
  // A record of an earlier build: it names no referrer row and no sales,
  // which are then taken as the trip's fields say.
  bool early = false;
  bool operator==(const ClosingPosting&) const = default;
};

// A statistics row's registration date (SLM07, as stored) as a key from 1
// to kRegistrationKeys - 1: every date from 1900 to 2258 on its own key, texts that
// are no date by a hash of them.
uint32_t registrationKey(std::string_view slm07);
constexpr uint32_t kRegistrationKeys = uint32_t(1) << 18;

// The DRH31 text of `p` for a trip dated `date` ("YYYY.MM.DD") closed with
// `fare`; none when it does not fit the field (the side table keeps it).
std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare,
                                                std::string_view date);
// The posting a DRH31 text records for a trip dated `date` closed with
// `fare`; none for a trip closed without a record, and for a text that
// names a side record (sideRecordOf()).
std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare,
                                                   std::string_view date);

// The posting whole, as the side table keeps it, and back; none for a text
// that is no such record.
std::string sideRecordText(const ClosingPosting& p);
std::optional<ClosingPosting> decodeSideRecord(std::string_view text);
// The DRH31 text naming side record `recNo`, and the record a DRH31 text
// names (none for every other text).
std::string sideRecordMark(uint32_t recNo);
std::optional<uint32_t> sideRecordOf(std::string_view drh31);
