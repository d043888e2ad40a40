// The quick search of the statistics lists without its window: a customer
// found by part of his name, vehicle or class, or by his number, only among
// the rows of the opener's list filter.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

enum class StatsSearchItem { Name = 0, Vehicle = 1, Class = 2, Number = 3 };

struct StatsSearchResult {
  uint32_t recNo = 0;  // the one row found; 0 when none or several
  int hits = 0;        // rows found
  QString message;     // the result line; empty when one row was found
};

// Searches the search dialog's own cursor `drs`. With several hits `drs`
// stays filtered on them (the dialog lists them); otherwise it carries
// `scopeFilter` again (none when empty). The typed text goes in quoted; a
// class is sought without its blanks, a number right-aligned to 10. Fails
// with the engine's message when it refuses a filter.
xb::Status searchStatistics(xb::Table& drs, const std::string& scopeFilter, StatsSearchItem item,
                            std::string_view text, StatsSearchResult* result);
