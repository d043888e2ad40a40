// What one closing posted, kept in its closed trip's DRH31 (a field of the
// closed-trip layout that nothing else reads) so that un-closing and
// deleting take back exactly that: whatever the point settings, the
// referrer's statistics row, the counters' ranges or the driver's day are
// by then.
//
// The text is one number built from the values that differ from their
// usual ones: a letter, then digits in base 94 (the printable characters
// from "!" on). It fits the 14 characters of DRH31 unless several large
// values meet in one close.
// Records of an earlier build start with "~" and are still read. Trips
// closed before any record hold blank or a caller number there: they read
// as no record.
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
  // The statistics row (record number) of the referrer who got the referral
  // points: a number given again to a new customer names another row.
  // 0 when nobody got any.
  uint32_t referrerRow = 0;
  // The reception's DRD45 (the driver's day its trip was posted to: 0 its
  // own date, -1 none, else yyyymmdd) and DRD11 (the fare before rounding).
  int64_t postedStamp = 0;
  int64_t receptionFare = 0;
  bool salesPosted = false;  // the shop's ledgers got the trip's sales
  // A record of an earlier build: it names no referrer row and no sales,
  // which are then taken as the trip's fields say.
  bool early = false;
  bool operator==(const ClosingPosting&) const = default;
};

// The DRH31 text of `p` for a trip dated `date` ("YYYY.MM.DD") closed with
// `fare`; none when it does not fit the field.
std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare,
                                                std::string_view date);
// The posting a DRH31 text records for a trip dated `date` closed with
// `fare`; none for a trip closed without a record.
std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare,
                                                   std::string_view date);

// The refusal when a close cannot record what it posted.
extern const char* const kPostingTooWideMessage;
