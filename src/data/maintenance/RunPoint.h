// Test hook of the maintenance runs: the points between their steps at
// which the killed-run tests stop the process.
#pragma once

namespace data {

enum class RunPoint {
  TablePacked,      // normal check: a table packed, still held exclusively
  TableReleased,    // normal check: released, its index not yet rebuilt
  FileCopiedAside,  // precise check: one file copied into OLD<stamp>
  TableBuilt,       // precise check: a new table filled aside, none switched in yet
  MemberUnpacked,   // restore: one archive member extracted into TMP
  MoveDone,         // restore, precise check: one step of the move list carried out
  SwitchRecorded,   // restore, precise check: every step done and recorded, the list not yet removed
  ListRemoved,      // restore, precise check: the list removed, the run's mark not yet
  ArchiveWritten    // backup: the archive in place, the run's mark not yet removed
};

using RunPointHook = void (*)(RunPoint);

// TEST HOOK, for the killed-run tests only: every run of the process calls
// `hook` at each point (nullptr: none).
void setRunPointHook(RunPointHook hook);

// Calls the hook set, if any.
void reachRunPoint(RunPoint point);

}  // namespace data
