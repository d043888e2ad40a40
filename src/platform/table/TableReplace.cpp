// Whole-table replacement by rename (see TableReplace.h).
#include "platform/table/TableReplace.h"

#include <atomic>

#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"

namespace xb {

namespace {

std::atomic<ReplaceStepHook> gHook{nullptr};

void reach(ReplaceStep step) {
  if (ReplaceStepHook hook = gHook.load()) hook(step);
}

// Writes a new .DBF into `temp`: the rows `source` gives after the header,
// then the end mark and the header with their count, flushed. Returns its
// descriptor holding the exclusive open lock and the exclusive mark of the
// other engine's opens, so that nobody can open the file between its
// rename and our use of it.
Status writeDbf(const std::filesystem::path& temp, DbfHeader h, const RowSource& source,
                FileHandle* out) {
  Status s = FileHandle::createNew(temp, out);
  if (!s) return s;
  uint64_t at = h.headerLength;
  h.rowCount = 0;
  if (source) {
    s = source([&](std::string_view rows) {
      Status w = out->writeAt(at, rows);
      at += rows.size();
      h.rowCount += uint32_t(rows.size() / h.rowLength);
      if (w) reach(ReplaceStep::RowsWritten);
      return w;
    });
  }
  if (s) s = out->writeAt(at, std::string(1, kDbfFileEnd));
  if (s) s = out->writeAt(0, encodeDbfHeader(h));
  if (s) s = out->sync();
  if (s && !(locks::tryLock(out->fd(), locks::kOpenLock, 1, locks::Kind::Exclusive) &&
             locks::markOpen(out->fd(), locks::Kind::Exclusive))) {
    s = ioError(temp, EBUSY);
  }
  if (!s) {
    out->close();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
  }
  return s;
}

}  // namespace

void setReplaceStepHook(ReplaceStepHook hook) { gHook = hook; }

std::filesystem::path memoAside(const std::filesystem::path& memo) {
  std::filesystem::path t = memo;
  t += ".new";
  return t;
}

Status replaceTable(const std::filesystem::path& dbf, const DbfHeader& h, const RowSource& source,
                    const std::filesystem::path& memoNew, const std::filesystem::path& memo,
                    FileHandle* fresh) {
  std::filesystem::path temp = temporaryBeside(dbf);
  Status s = writeDbf(temp, h, source, fresh);
  if (s) reach(ReplaceStep::DbfWritten);
  if (s) s = renameFile(temp, dbf);
  if (!s) {
    fresh->close();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!memoNew.empty()) std::filesystem::remove(memoNew, ec);
    return s;
  }
  reach(ReplaceStep::DbfRenamed);
  if (!memoNew.empty()) s = renameFile(memoNew, memo);
  if (s) reach(ReplaceStep::MemoRenamed);
  return s;
}

Status syncFile(const std::filesystem::path& path) {
  FileHandle f;
  Status s = FileHandle::open(path, false, &f);
  return s ? f.sync() : s;
}

}  // namespace xb
