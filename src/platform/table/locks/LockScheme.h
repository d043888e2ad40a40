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
//   (kBase + 3     an earlier index journal's lock, no longer taken)
//   kLineLock      held for a moment by a waiter taking its place in line
//   kRecordBase+r  row r (1-based); the whole range is the table lock
//   kLineBase...   the waiting line: kLineSlots places (see lockWaiting())
//
// The waiting line. A plain fcntl wait is not fair: whoever asks the moment
// a lock is let go gets it, so a whole-table lock can wait for ever behind
// busy row lockers. A waiter therefore takes a place in the line, under
// kLineLock: place p holds an exclusive lock on the mirror of the range it
// wants, at placeBase(p) + 1 (+ kWishSpan for a shared wish) + (offset -
// kBase). It notes every place already taken whose wish conflicts with its
// own (one overlap test per place on the mirror), marks each noted place
// watched (a shared lock on its first byte: a watched place is not handed to
// newcomers, so it cannot change owner unseen), and waits until each noted
// waiter has left the line before it waits for the lock itself. So a waiter
// is overtaken by none who came after it and wants a conflicting range; who
// wants something else passes. A waiter that dies leaves the line with its
// locks. The line is all locks, no written bytes, so it works the same on a
// shared network folder, and the lock positions above are unchanged: an
// older program ignoring the line still excludes and is excluded as before.
#pragma once

#include <chrono>
#include <cstdint>

namespace xb::locks {

constexpr uint64_t kBase = uint64_t(1) << 40;
constexpr uint64_t kOpenLock = kBase;
constexpr uint64_t kAppendLock = kBase + 1;
constexpr uint64_t kMemoLock = kBase + 2;
constexpr uint64_t kLineLock = kBase + 4;
constexpr uint64_t kRecordBase = kBase + 16;
constexpr uint64_t kRecordSpan = uint64_t(1) << 32;

constexpr uint64_t kWishSpan = kRecordBase + kRecordSpan - kBase;
constexpr uint64_t kPlaceSpan = uint64_t(1) << 34;  // > 1 + 2 * kWishSpan
constexpr uint64_t kLineBase = kBase + (uint64_t(1) << 36);
constexpr int kLineSlots = 32;

inline uint64_t recordOffset(uint32_t recNo) { return kRecordBase + recNo; }
inline uint64_t placeBase(int place) { return kLineBase + uint64_t(place) * kPlaceSpan; }

enum class Kind { Shared, Exclusive };

// Whether a waiter joins the line. A cursor that already holds locks in
// the same range (more rows, or its rows before the whole table) waits
// outside it: in line it could wait behind a waiter waiting for its rows.
enum class Turn { InLine, Holding };

// One attempt; true when granted.
bool tryLock(int fd, uint64_t offset, uint64_t length, Kind kind);
// Waits its turn in the line (see above), then for the lock, until granted
// or `timeout` has passed; a watcher of the thread hears of a long wait
// (LockWaitWatch.h).
bool lockWaiting(int fd, uint64_t offset, uint64_t length, Kind kind,
                 std::chrono::milliseconds timeout, Turn turn = Turn::InLine);
void unlock(int fd, uint64_t offset, uint64_t length);
// True when another open file description holds a conflicting lock.
bool heldByOther(int fd, uint64_t offset, uint64_t length, Kind kind);

}  // namespace xb::locks
