// The move list: every rename and removal of a switch that must happen
// whole (the restore putting an archive in place, the precise check its
// rebuilt tables), written to disk before
// the first one is done, so that a switch cut off half-way is finished
// before anything else reads the folder (at the next start on any PC,
// before any maintenance run) instead of leaving some files new and some
// old.
//
// A move is known done only by what it moved: the list keeps the size and
// CRC-32 of each file it moves, and a step whose source is gone is done
// only when its target holds exactly those bytes. A source that vanished
// otherwise (another run removed it) is a step that cannot be done, told
// as such, never taken for done.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "data/maintenance/RunMark.h"
#include "platform/table/Status.h"

namespace data {

// What a file holds: its size and the CRC-32 of its bytes (as a zip
// member's).
struct FileDigest {
  uint64_t size = 0;
  uint32_t crc = 0;
  bool operator==(const FileDigest&) const = default;
};
// Reads `file` whole; false when it cannot be read.
bool digestOf(const std::filesystem::path& file, FileDigest* digest);

struct MoveStep {
  enum Kind { Move, Remove } kind;
  std::filesystem::path from;  // Move: the file to rename; Remove: the file to delete
  std::filesystem::path to;    // Move only
  // Move: what `from` holds; unknown, it is read from `from` when the list
  // is written.
  std::optional<FileDigest> digest = std::nullopt;
};

// The run a list switches for, kept in the list so that whoever finishes
// it names that run: a restore (the lists of earlier versions too) with its
// archive, or a precise check with its copy folder.
struct SwitchRun {
  RunKind kind = RunKind::Restore;
  std::string detail;
};

// Where the list of `dataFolder` lives (TMP/RESTORE.MOV).
std::filesystem::path moveListPath(const std::filesystem::path& dataFolder);

// Writes the list (atomically), carries out every step, calls `allDone`
// (the run records that its switch ended), then removes the list. Fails
// with IoError naming the file when a step fails; the list then stays for
// the next start. REQUIRES: the restore lock held (Leftovers.h).
xb::Status carryOutMoves(const std::filesystem::path& dataFolder,
                         const std::vector<MoveStep>& steps,
                         const std::function<void()>& allDone = {}, const SwitchRun& run = {});

// Finishes a list a cut-off run left (nothing when there is none), every
// table it replaces or whose index it removes held exclusively for the
// while, then removes it with the staging folders of TMP. `notice` (when
// given) gets what to tell the office of a list that was finished. Fails,
// the list kept, when another run holds the restore lock or another user
// has one of those tables open (each named, with what to do). A step that
// cannot be done is passed over and the list removed all the same: the
// failure, naming every such file and what to do, is told once. Either way
// the finished-restore mark tells the PCs already running.
// finishPendingMoves() REQUIRES the restore lock held; finishInterruptedRestore()
// takes it (the start, the runs other than the restore).
xb::Status finishPendingMoves(const std::filesystem::path& dataFolder, QString* notice = nullptr);
xb::Status finishInterruptedRestore(const std::filesystem::path& dataFolder,
                                    QString* notice = nullptr);

}  // namespace data
