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

// Gives the damage notice of a read-only table whose index holds a change a
// writer left unfinished that this program may not take back: the table is
// read with its index built anew for this program alone, and the rows that
// change wrote may be half-written.
void tellChangeLeftOnReadOnly(const std::filesystem::path& index);

}  // namespace xb
