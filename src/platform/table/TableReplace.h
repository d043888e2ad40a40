// Putting a whole new .DBF (and its memo file) in place of a table: the new
// files are written beside the old ones and renamed over them, so a crash
// leaves the old set or the new one. Used by zap, pack, copy and the
// conversion of the earlier memo layout.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"

namespace xb {

// Whole rows of a new .DBF, in order; a source hands them to the sink a
// chunk at a time, so no table is ever held whole in memory.
using RowSink = std::function<Status(std::string_view rows)>;
using RowSource = std::function<Status(const RowSink& sink)>;  // empty: no rows

// Where a new memo file is written before it goes in place: "NAME.SMT.new".
// The open moves one in whose stamp is the table's (TableState::openMemo).
std::filesystem::path memoAside(const std::filesystem::path& memo);

// Writes the new .DBF of header `h` and the rows `source` gives beside
// `dbf` and puts it, then the memo file set aside at `memoNew` (if any,
// complete once `source` has run), in place. Until the .DBF rename the old
// table stands and the new files are removed; after it, a memo file still
// aside is moved in by the next open, so it is kept. On success `fresh`
// holds the new .DBF with the exclusive open lock.
Status replaceTable(const std::filesystem::path& dbf, const DbfHeader& h, const RowSource& source,
                    const std::filesystem::path& memoNew, const std::filesystem::path& memo,
                    FileHandle* fresh);

// Flushes the file at `path` to disk.
Status syncFile(const std::filesystem::path& path);

// The points a replacement passes, for the crash tests' kill switch: each
// chunk of rows written, the new .DBF complete, renamed, the memo renamed.
enum class ReplaceStep { RowsWritten, DbfWritten, DbfRenamed, MemoRenamed };
using ReplaceStepHook = void (*)(ReplaceStep);
void setReplaceStepHook(ReplaceStepHook hook);

}  // namespace xb
