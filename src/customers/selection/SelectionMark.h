// The selection mark of the customer and partner-shop lists: a list draws a
// token, Enter toggles a row's SLM99 between the token and blank, and a row
// is selected in that list while its SLM99 equals the list's token. Marks of
// older tokens simply lapse; nothing ever clears them.
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Digits of a token: customer lists (DRM, DRS) and partner-shop lists (SLC).
inline constexpr int kCustomerTokenDigits = 6;
inline constexpr int kShopTokenDigits = 4;

// Draws a fresh token of `digits` digits (0 .. 10^digits - 2, zero-padded)
// that no row of `table` carries in SLM99, so old marks never count as
// selected. Drawn from the system's random source, never from the clock:
// two PCs opening a list in the same second would otherwise share a token.
// The count looks through the table's filter (an opener's range hides rows
// that may still carry the token); the filter and current row are restored.
// Fails with the engine's error, *token then untouched. `random` is for
// tests that need a known sequence.
// REQUIRES: `table` open, with the field SLM99; digits 4 or 6.
xb::Status drawSelectionToken(xb::Table& table, int digits, std::string* token,
                              QRandomGenerator* random = QRandomGenerator::system());

// The filter that shows the rows carrying `token`.
std::string selectedFilter(std::string_view token);

// The calculated "선택" column: "인쇄" when `mark` (the row's SLM99) equals
// `token`, empty otherwise.
QString markColumnText(std::string_view mark, std::string_view token);

// Enter on a list row: SLM99 becomes blank when it holds `token`, else
// `token`; written under the row guard, then the cursor moves to the next
// row. No current row (empty table, eof, deleted row) does nothing and
// answers Ok. Fails with the engine's error (LockBusy when another PC holds
// the row); the row is then unchanged and the cursor stays.
xb::Status toggleMark(xb::Table& table, std::string_view token);
