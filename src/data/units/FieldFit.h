// Checks a whole number against the width of its numeric field before
// anything is written, so a save never stops half-way on a value the engine
// refuses.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Ok when `value` fits field `field` of `t` (an N field: its integer places,
// the width less the decimals and their point, one of them taken by a minus
// sign). Otherwise InvalidArgument saying, in
// Korean, which field (`label`) and the range it holds.
xb::Status checkFits(const xb::Table& t, std::string_view field, const QString& label,
                     int64_t value);
