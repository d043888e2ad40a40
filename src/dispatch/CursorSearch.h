// What every search over a window's shared cursor does with its filter (the
// desk's customer popup, the reception and closed-trip searches): set it,
// count the matches, and take it off again when the search closes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Sets `filter` on `cursor`, counts the rows that pass into `count` and
// stands on the first. A filter the engine refuses is taken off again and
// the refusal returned.
xb::Status narrowCursor(xb::Table& cursor, const std::string& filter, uint32_t* count);

// Takes a search's filter off `cursor`.
void clearCursorSearch(xb::Table& cursor);
