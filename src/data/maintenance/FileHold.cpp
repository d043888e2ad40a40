// Holding a file by the engine's locks; see FileHold.h.
#include "data/maintenance/FileHold.h"

#include <sys/stat.h>

#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"

namespace fs = std::filesystem;

namespace data {

xb::Status FileHold::hold(const fs::path& file, bool exclusive) {
  release();
  const auto kind = exclusive ? xb::locks::Kind::Exclusive : xb::locks::Kind::Shared;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (xb::Status s = xb::FileHandle::open(file, false, &handle_); !s) return s;
    if (!xb::locks::tryLock(handle_.fd(), xb::locks::kOpenLock, 1, kind) ||
        !xb::locks::markOpen(handle_.fd(), kind)) {
      handle_.close();
      return xb::Status::error(xb::StatusCode::NotExclusive,
                               QStringLiteral("다른 사용자가 사용중입니다: ") +
                                   QString::fromStdString(file.filename().string()));
    }
    // A pack elsewhere may have renamed a new file over the name between
    // the open and the lock: then the lock guards the old file.
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && uint64_t(st.st_ino) == handle_.inode())
      return xb::Status::ok();
    handle_.close();
  }
  return xb::Status::error(xb::StatusCode::NotExclusive,
                           QStringLiteral("다른 사용자가 사용중입니다: ") +
                               QString::fromStdString(file.filename().string()));
}

bool FileHold::lockRows(std::chrono::milliseconds wait) {
  return held() && xb::locks::lockWaiting(handle_.fd(), xb::locks::kTableLock,
                                          xb::locks::kTableSpan, xb::locks::Kind::Exclusive,
                                          wait);
}

void FileHold::release() { handle_.close(); }

}  // namespace data
