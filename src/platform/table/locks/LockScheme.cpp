// Open-file-description locks and the waiting line that makes waits fair.
#include "platform/table/locks/LockScheme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/table/locks/TimedLockWait.h"

namespace xb::locks {

namespace {

struct flock lockRange(uint64_t offset, uint64_t length, short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
  fl.l_pid = 0;
  return fl;
}

// True when another description holds any lock in the range. Only whether,
// never where: some network file systems do not say where.
bool anyLockIn(int fd, uint64_t offset, uint64_t length) {
  return heldByOther(fd, offset, length, Kind::Exclusive);
}

uint64_t lineSpan() { return uint64_t(kLineSlots) * kPlaceSpan; }

bool within(uint64_t offset, uint64_t length, uint64_t base, uint64_t span) {
  return offset >= base && length <= span && offset - base <= span - length;
}

// Whether a range lies in the part of the map the line mirrors (one of its
// two ranges, not across them).
bool inMap(uint64_t offset, uint64_t length) {
  return within(offset, length, kSharedBase, kSharedSpan) ||
         within(offset, length, kOwnBase, kOwnSpan);
}

// Where a mapped range's first byte lies in a place's mirror.
uint64_t wishOffset(uint64_t offset) {
  return offset < kOwnBase ? offset - kSharedBase : kSharedSpan + (offset - kOwnBase);
}

// The places in [first, last) holding any lock, found by halving.
void takenPlaces(int fd, int first, int last, std::vector<int>* out) {
  if (!anyLockIn(fd, placeBase(first), uint64_t(last - first) * kPlaceSpan)) return;
  if (last - first == 1) {
    out->push_back(first);
    return;
  }
  const int middle = first + (last - first) / 2;
  takenPlaces(fd, first, middle, out);
  takenPlaces(fd, middle, last, out);
}

uint64_t exclusiveWish(int place) { return placeBase(place) + 1; }
uint64_t sharedWish(int place) { return placeBase(place) + 1 + kWishSpan; }

// Whether the waiter at `place` wants a range the request conflicts with.
bool wishConflicts(int fd, int place, uint64_t offset, uint64_t length, Kind kind) {
  const uint64_t at = wishOffset(offset);
  if (anyLockIn(fd, exclusiveWish(place) + at, length)) return true;
  return kind == Kind::Exclusive && anyLockIn(fd, sharedWish(place) + at, length);
}

// A waiter's place in line and the earlier waiters it lets go first.
struct Place {
  int own = -1;  // -1: the line was full, the waiter waits outside it
  uint64_t wish = 0;
  uint64_t wishLength = 0;
  std::vector<int> ahead;
};

// REQUIRES: kLineLock held.
Place takePlace(int fd, uint64_t offset, uint64_t length, Kind kind) {
  Place place;
  std::vector<int> taken;
  takenPlaces(fd, 0, kLineSlots, &taken);
  for (int p = 0, next = 0; p < kLineSlots; ++p) {
    if (next < int(taken.size()) && taken[size_t(next)] == p) {
      ++next;
    } else if (place.own < 0) {
      place.own = p;
    }
  }
  if (place.own < 0) return place;
  for (int p : taken) {
    if (!wishConflicts(fd, p, offset, length, kind)) continue;
    if (tryLock(fd, placeBase(p), 1, Kind::Shared)) place.ahead.push_back(p);
  }
  place.wish = (kind == Kind::Shared ? sharedWish(place.own) : exclusiveWish(place.own)) +
               wishOffset(offset);
  place.wishLength = length;
  if (!tryLock(fd, place.wish, place.wishLength, Kind::Exclusive)) place.own = -1;
  return place;
}

}  // namespace

bool tryLock(int fd, uint64_t offset, uint64_t length, Kind kind) {
  struct flock fl = lockRange(offset, length, kind == Kind::Shared ? F_RDLCK : F_WRLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool lockWaiting(int fd, uint64_t offset, uint64_t length, Kind kind,
                 std::chrono::milliseconds timeout, Turn turn) {
  if (turn == Turn::Holding || !inMap(offset, length))
    return TimedLockWait(timeout).until(fd, offset, length, kind);
  // Nobody in line: no turn to keep.
  if (!anyLockIn(fd, kLineBase, lineSpan()) && tryLock(fd, offset, length, kind)) return true;
  TimedLockWait wait(timeout);
  if (!wait.until(fd, kLineLock, 1, Kind::Exclusive)) return false;
  const Place place = takePlace(fd, offset, length, kind);
  unlock(fd, kLineLock, 1);
  bool granted = true;
  for (int p : place.ahead) {
    // Granted once the waiter at p has left: its wish was exclusive.
    if (granted) granted = wait.until(fd, placeBase(p) + 1, 2 * kWishSpan, Kind::Shared);
    unlock(fd, placeBase(p), 1 + 2 * kWishSpan);
  }
  if (granted) granted = wait.until(fd, offset, length, kind);
  if (place.own >= 0) unlock(fd, place.wish, place.wishLength);
  return granted;
}

void unlock(int fd, uint64_t offset, uint64_t length) {
  struct flock fl = lockRange(offset, length, F_UNLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
}

bool heldByOther(int fd, uint64_t offset, uint64_t length, Kind kind) {
  struct flock fl = lockRange(offset, length, kind == Kind::Shared ? F_RDLCK : F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

}  // namespace xb::locks
