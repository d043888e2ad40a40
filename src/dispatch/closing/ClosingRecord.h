// What one closing posted, kept in its closed trip's DRH31 (a field of the
// closed-trip layout that nothing else reads) so that un-closing takes back
// exactly that: whatever the point settings, the referrer's statistics row
// or the counters' ranges are by then.
//
// The text is "~", two flag characters and the amounts in base 36,
// separated by ".", amounts that equal their usual value left out; it
// fits the 14 characters of DRH31 unless several counters stopped at their
// range in one close. Trips closed before the record existed hold blank or
// a caller number there: they read as no record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/closing/ShopLedgers.h"

struct ClosingPosting {
  int64_t points = 0;       // the customer's DRS05
  int64_t remaining = 0;    // the customer's DRS03
  int64_t trips = 1;        // the customer's DRS07
  int64_t amount = 0;       // the customer's DRS08; usually the fare as closed
  int64_t referral = 0;     // the referrer's (DRH40) DRS05
  int64_t referralOwn = 0;  // the referrer's DRS04
  LedgerRowsMade ledgerRows;
  bool operator==(const ClosingPosting&) const = default;
};

// The DRH31 text of `p` for a trip closed with `fare`; none when it does not
// fit the field.
std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare);
// The posting a DRH31 text records for a trip closed with `fare`; none for a
// trip closed without a record.
std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare);

// The refusal when a close cannot record what it posted.
extern const char* const kPostingTooWideMessage;
