// The restore's move list: every rename and removal that puts a restored
// archive in place, written to disk before the first one is done, so that a
// restore cut off half-way is finished before any table opens at the next
// start instead of leaving some tables of the archive and some of before.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "platform/table/Status.h"

namespace data {

struct MoveStep {
  enum Kind { Move, Remove } kind;
  std::filesystem::path from;  // Move: the file to rename; Remove: the file to delete
  std::filesystem::path to;    // Move only
};

// Where the list of `dataFolder` lives (TMP/RESTORE.MOV).
std::filesystem::path moveListPath(const std::filesystem::path& dataFolder);

// Writes the list (atomically), carries out every step, then removes the
// list. Each step may be repeated safely: a Move whose source is gone and
// whose target stands is done; a Remove of a missing file is done. Fails
// with IoError naming the file when a step fails; the list then stays for
// the next start.
xb::Status carryOutMoves(const std::filesystem::path& dataFolder,
                         const std::vector<MoveStep>& steps);

// At start, before any table opens: finishes the list an interrupted
// restore left (nothing when there is none) and removes it. `notice` (when
// given) gets what to tell the office of a list that was finished. A step
// that cannot be done is passed over and the list removed all the same:
// the failure, naming every such file and what to do, is told once. Either
// way the finished-restore mark tells the PCs already running.
xb::Status finishInterruptedRestore(const std::filesystem::path& dataFolder,
                                    QString* notice = nullptr);

}  // namespace data
