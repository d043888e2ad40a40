// A whole index file written at once from its tags' sorted entries: the
// header page, then per tag its header page and its tree in the bulk
// layout (NsxBulk.h). The tags are packed on several threads; the pages go
// to the file in large sequential writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/table/index/nsx/NsxBulk.h"
#include "platform/table/index/nsx/NsxFile.h"

namespace xb::nsx {

// Writes a new NSX file at `path` (created or truncated; the caller renames
// it into place) holding `tags` (name and header; the root is set here),
// tag i with the entries of *sources[i] (a unique tag's source already
// gives one entry per key, the lowest record number), each read twice.
// Leaf record numbers are as wide as `rowCount` needs, as the other engine
// sizes them for a table of that many rows. The tags are packed and
// written on up to `threads` threads, one tag on one thread at a time. The
// file is synced before this returns.
// Fails with Corrupt when the sources do not match the tags (count, key
// width, order, a record number wider than `rowCount` allows), before the
// file is touched; with a source's failure; with IoError when the file
// cannot be written (then no file is left at `path`) or would pass the
// layout's 4 GB. `note`, when given, goes into the header page (its
// counter the file's).
Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<EntrySource*>& sources, uint32_t rowCount, int threads,
                      const std::optional<TableNote>& note = std::nullopt);
// The same as a copy of the index file at `from`, which holds `header`,
// with `tags` added after its last page: the pages of its own tags, its
// free chain and the places of them all stay as they are; the header page
// gets the new tags' slots, the counter moved on and `note`. Fails as
// above, and with Corrupt on a large-format file (page-number addresses).
Status writeIndexFileAdding(const std::filesystem::path& path, const std::filesystem::path& from,
                            const FileHeader& header, const std::vector<NewTag>& tags,
                            const std::vector<EntrySource*>& sources, uint32_t rowCount, int threads,
                            const std::optional<TableNote>& note = std::nullopt);
// writeIndexFile() from entries in memory.
Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads,
                      const std::optional<TableNote>& note = std::nullopt);

}  // namespace xb::nsx
