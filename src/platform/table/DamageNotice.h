// Telling the program of a table whose header claims rows its file lacks.
#pragma once

#include "platform/table/TableState.h"

namespace xb {

// Gives the damage notice (setDamageNotice()) when the header of `table`
// counts more rows than its file holds whole; once per file and count.
void tellIfCutShort(const TableState& table);

// Gives the damage notice of the index file `index` built anew because it
// did not agree with its table.
void tellIndexRebuilt(const std::filesystem::path& index);

}  // namespace xb
