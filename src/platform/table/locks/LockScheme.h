// Where and how the table engine locks: Linux open-file-description locks
// (fcntl F_OFD_SETLK) on the .DBF file, placed far beyond any data so they
// never cover bytes anybody reads. OFD locks belong to the open file
// description, so each Table object, holding its own descriptor, owns its
// locks: closing another cursor of the same table never drops them, and two
// cursors of one process exclude each other like two PCs do.
//
// The office's other xBase engine locks the same tables with classic POSIX
// record locks, which conflict with OFD locks between processes. The append
// lock, the row locks and the whole-table lock therefore lie where that
// engine's default scheme puts them, so that either engine's append, row
// change or table lock excludes the other's:
//   kAppendLock        held while a row is appended (the header count)
//   kRecordBase + r    row r (1-based; every 32-bit row number has its byte)
//   kTableLock         the whole table: every row's byte (kTableSpan bytes,
//                      covering the other engine's file lock and rows)
// This engine's own locks lie in a range of their own, which that engine
// never touches:
//   kOpenLock          shared by every open, exclusive for an exclusive open
//   kMemoLock          held while a memo is appended to the .SMT
//   (kOwnBase + 3      an earlier index journal's lock, no longer taken)
//   kLineLock          held for a moment by a waiter taking its place in line
//   kLineBase...       the waiting line: kLineSlots places (see lockWaiting())
//
// The waiting line. A plain fcntl wait is not fair: whoever asks the moment
// a lock is let go gets it, so a whole-table lock can wait for ever behind
// busy row lockers. A waiter therefore takes a place in the line, under
// kLineLock: place p holds an exclusive lock on the mirror of the range it
// wants, at placeBase(p) + 1 (+ kWishSpan for a shared wish) +
// wishOffset(offset). It notes every place already taken whose wish conflicts with its
// own (one overlap test per place on the mirror), marks each noted place
// watched (a shared lock on its first byte: a watched place is not handed to
// newcomers, so it cannot change owner unseen), and waits until each noted
// waiter has left the line before it waits for the lock itself. So a waiter
// is overtaken by none who came after it and wants a conflicting range; who
// wants something else passes. A waiter that dies leaves the line with its
// locks. The line is all locks, no written bytes, so it works the same on a
// shared network folder, and the lock positions above are unchanged: the
// other engine, ignoring the line, still excludes and is excluded as before
// (it may overtake a waiter, as it always could).
#pragma once

#include <chrono>
#include <cstdint>

namespace xb::locks {

// The positions shared with the other engine (its default scheme).
constexpr uint64_t kSharedBase = 1'000'000'000;
constexpr uint64_t kAppendLock = kSharedBase;
constexpr uint64_t kRecordBase = kSharedBase;
constexpr uint64_t kTableLock = kSharedBase + 1;
constexpr uint64_t kTableSpan = (uint64_t(1) << 32) - 1;
constexpr uint64_t kSharedSpan = 1 + kTableSpan;

// This engine's own positions.
constexpr uint64_t kOwnBase = uint64_t(1) << 40;
constexpr uint64_t kOpenLock = kOwnBase;
constexpr uint64_t kMemoLock = kOwnBase + 2;
constexpr uint64_t kLineLock = kOwnBase + 4;
constexpr uint64_t kOwnSpan = 16;

// A wish mirrors the shared range, then the own range.
constexpr uint64_t kWishSpan = kSharedSpan + kOwnSpan;
constexpr uint64_t kPlaceSpan = uint64_t(1) << 34;  // > 1 + 2 * kWishSpan
constexpr uint64_t kLineBase = kOwnBase + (uint64_t(1) << 36);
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
