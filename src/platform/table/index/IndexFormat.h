// This engine's earlier private index layout, read only for its tag list:
// a table whose .NSX is still in it gets its tags built anew in the NSX
// layout at its first open.
//
//   header (64 bytes)
//     0   8  signature "PELMNSX" 0x1A
//     8   4  format version (1)
//     12  4  tag count t
//     16  8  stamp of the .DBF
//     24  4  rows
//     28  4  zero
//     32  8  snapshot length s in bytes (from offset 64)
//     40  8  generation
//     48  4  check: FNV-1a of bytes 0..47
//     52  12 zero
//   catalogue (from offset 64), per tag in creation order:
//     1  flags: 1 descending, 2 unique
//     2+ name, key expression, FOR condition: each u16 length + bytes
//     4  key width
//   (then the snapshot of the rows and keys and a journal, not read)
// Integers are little-endian.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/table/Schema.h"

namespace xb {

// The tags of the file at `path` when it is an index in the earlier
// layout; false when it is not one (or cannot be read).
bool readEarlierLayoutTags(const std::filesystem::path& path, std::vector<TagDef>* tags);

}  // namespace xb
