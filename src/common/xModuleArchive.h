// The start-up clean-up of a table in a local data folder: old rows removed
// (optionally archived as text first) and the table packed.
#pragma once

#include <string_view>

#include "common/AppContext.h"

// Processes <data folder>/<tableName>.DBF of `folders`, only when the data
// folder is given with a drive letter (a local path) and the table exists:
// - keyField empty: packs the table.
// - keyField set: visits the rows in natural order and deletes each until
//   the first whose keyField, over keyValue's length, is equal to or greater
//   than keyValue (later rows stay, even older ones); then packs. When
//   exportFirst is set and a row is to go, the whole table is first written
//   as comma-delimited text to <data folder>/MONTH/x<tableName><stamp>.DAT
//   (MakeStampId); when that file cannot be written nothing is deleted.
// Needs exclusive use of the table. Answers true when the table was
// processed; false when it was skipped, is in use elsewhere, lacks keyField,
// or any step failed. The table is closed in every case.
bool ArchivePurgeTable(const AppFolders& folders, std::string_view tableName,
                       std::string_view keyField, std::string_view keyValue, bool exportFirst);
