// What runs before a cursor reads a table while it holds no read of it:
// the data layer takes back there what units of work of dead processes
// left half-done (data/units/UnitRecovery.h), so that a PC that only reads,
// in an office where nobody writes, never shows a dead unit's change.
#pragma once

#include <filesystem>

namespace xb {

// Told the table file about to be read. It runs on the reading thread
// before any lock of the read is taken, and may open, lock and write the
// table's folder through cursors of its own; the tables it reads do not
// call it again meanwhile.
using BeforeReadHook = void (*)(const std::filesystem::path& dbf);

// Installs `hook` for every table of the process (nullptr: none).
void setBeforeReadHook(BeforeReadHook hook);

// Runs the installed hook for `dbf` unless one is running on this thread.
void beforeRead(const std::filesystem::path& dbf);

}  // namespace xb
