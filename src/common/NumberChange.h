// The decisions of the number-change dialog, without a window: the new
// number as stored, whether it may be taken, and where the register stands
// afterwards.
//
// The check answers for the moment it runs: another PC may take the number
// before the register writes it. The registers therefore repeat
// numberInUse() under the table's lockTable() right before they renumber.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace xb {
class Table;
}

// Width of a number key: right-aligned, blank-padded.
inline constexpr int kNumberKeyWidth = 10;

enum class NewNumberVerdict {
  Free,     // not in use: the number may be taken
  Blank,    // nothing typed
  TooLong,  // longer than a number key: padding never cuts, so it would be stored as typed
  Taken,    // a live row already has it
};

struct NewNumberCheck {
  NewNumberVerdict verdict = NewNumberVerdict::Blank;
  std::string number;  // the typed text trimmed and right-aligned to the key width
};

// The operator's text for a refused number ("" for Free).
QString newNumberMessage(NewNumberVerdict verdict);

// True when a live row of `table` holds `number` (as stored, width 10) in
// the tag `keyTag`. Looks through the caller's filter (a hidden row still
// holds its number); restores the table's order and filter. Moves the
// table's current row.
bool numberInUse(xb::Table& table, std::string_view keyTag, std::string_view number);

// The verdict on the typed text: trimmed, right-aligned to width 10, then
// checked with numberInUse.
NewNumberCheck checkNewNumber(xb::Table& table, std::string_view keyTag, std::string_view typed);
