// The mark the office's other xBase engine puts on every open of a table's
// files (.DBF, .NSX, memo): a whole-file flock(), shared for a shared open,
// exclusive for an exclusive one, held until the file is closed; an open
// whose mark is refused is refused. This engine marks its opens the same
// way, so neither replaces or empties a table the other has open.
//
// flock() marks belong to the open file description, as OFD locks do: two
// descriptors of one process exclude each other like two programs, and the
// mark goes when the last descriptor of its description is closed.
#pragma once

#include "platform/table/locks/LockScheme.h"

namespace xb::locks {

// Marks the open on `fd`, without waiting. False when another description
// holds a conflicting mark (someone has the file open, exclusively or, for
// an exclusive mark, at all). A file system without such marks grants it.
// An exclusive mark asked on a description holding a shared one may lose
// the shared one when it is refused: REQUIRES none held for an exclusive.
bool markOpen(int fd, Kind kind);

}  // namespace xb::locks
