// Byte-for-byte copies of whole files, streamed in chunks, for the
// maintenance runs that must carry a table's files exactly as they lie
// (the engine's own copy rewrites the header).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/table/Status.h"

// How far a copy got: bytes written so far and the source's size; called
// after every chunk (a few MiB), so a caller can keep its window painted.
using CopyProgress = std::function<void(uint64_t done, uint64_t total)>;

// Copies `from` to `to`, replacing `to`, and gives the copy the source's
// modification time. The bytes are flushed to disk before success. On any
// failure (source missing or unreadable, full disk, file-size limit) the
// partial copy is removed and the Korean message names the file at fault:
// NotFound when `from` is missing, IoError otherwise.
xb::Status copyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to,
                         const CopyProgress& progress = {});
