// Converts a table whose memo file is in the earlier layout
// (EarlierMemoLayout.h) to the shared .SMT layout, once, at its open.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"

namespace xb {

// When the memo file beside `dbf` is in the earlier layout and the table
// still points into it, writes the new memo file and the new .DBF (every
// row, deleted ones too, its memo fields pointing into the new file, a
// fresh stamp) beside the old ones and renames them into place, the .DBF
// first, so that a kill at any point leaves one complete set: before the
// .DBF rename the old set (the next open converts again), after it the new
// .DBF with its memo file aside, which the open moves in. Needs the table
// to itself for the while: NotExclusive when another user has it open.
// Nothing to do (ok) for any other table.
Status convertEarlierMemoLayout(const std::filesystem::path& dbf);

}  // namespace xb
