// Where and how the table engine locks: Linux open-file-description locks
// (fcntl F_OFD_SETLK) on the .DBF file, placed far beyond any data so they
// never cover bytes anybody reads. OFD locks belong to the open file
// description, so each Table object, holding its own descriptor, owns its
// locks: closing another cursor of the same table never drops them, and two
// cursors of one process exclude each other like two PCs do.
//
// Lock map (byte offsets in the .DBF):
//   kOpenLock      shared by every open, exclusive for an exclusive open
//   kAppendLock    held while a row is appended (the header count)
//   kMemoLock      held while a memo is appended to the .SMT
//   kIndexLock     shared by a writer while it journals a change, exclusive
//                  while the .NSX is rebuilt or compacted
//   kRecordBase+r  row r (1-based); the whole range is the table lock
#pragma once

#include <chrono>
#include <cstdint>

namespace xb::locks {

constexpr uint64_t kBase = uint64_t(1) << 40;
constexpr uint64_t kOpenLock = kBase;
constexpr uint64_t kAppendLock = kBase + 1;
constexpr uint64_t kMemoLock = kBase + 2;
constexpr uint64_t kIndexLock = kBase + 3;
constexpr uint64_t kRecordBase = kBase + 16;
constexpr uint64_t kRecordSpan = uint64_t(1) << 32;

inline uint64_t recordOffset(uint32_t recNo) { return kRecordBase + recNo; }

enum class Kind { Shared, Exclusive };

// One attempt; true when granted.
bool tryLock(int fd, uint64_t offset, uint64_t length, Kind kind);
// Retries until granted or `timeout` has passed.
bool lockWaiting(int fd, uint64_t offset, uint64_t length, Kind kind,
                 std::chrono::milliseconds timeout);
void unlock(int fd, uint64_t offset, uint64_t length);
// True when another open file description holds a conflicting lock.
bool heldByOther(int fd, uint64_t offset, uint64_t length, Kind kind);

}  // namespace xb::locks
