// Whole-table operations: create, index tags, zap, pack and copy. Each new
// file is written beside its target and renamed over it, so a crash leaves
// the old file or the new one.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/CodePage.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/LockScheme.h"
#include "platform/table/MemoFile.h"
#include "platform/table/MemoFormat.h"
#include "platform/table/Table.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

std::filesystem::path memoAside(const std::filesystem::path& memo) {
  std::filesystem::path t = memo;
  t += ".new";
  return t;
}

// A new file is a table of its own: a fresh stamp (which its memo file
// shares) and today's date.
void stampNew(DbfHeader* h) {
  h->stamp = newStamp();
  std::time_t now = std::time(nullptr);
  std::tm tm = {};
  localtime_r(&now, &tm);
  h->year = tm.tm_year + 1900;
  h->month = tm.tm_mon + 1;
  h->day = tm.tm_mday;
}

bool hasMemoField(const Layout& layout) {
  return std::any_of(layout.begin(), layout.end(), [](const FieldDef& f) { return f.type == 'M'; });
}

// Writes a new .DBF (header, rows, end mark) into `temp`, flushed, and
// returns its descriptor holding the exclusive open lock, so that nobody
// can open the file between its rename and our use of it.
Status writeDbf(const std::filesystem::path& temp, const DbfHeader& h, std::string_view rows,
                FileHandle* out) {
  Status s = FileHandle::open(temp, true, out);
  if (!s) return s;
  std::string bytes = encodeDbfHeader(h);
  bytes += rows;
  bytes.push_back(kDbfFileEnd);
  s = out->writeAt(0, bytes);
  if (s) s = out->sync();
  if (s && !locks::tryLock(out->fd(), locks::kOpenLock, 1, locks::Kind::Exclusive)) {
    s = ioError(temp, EBUSY);
  }
  if (!s) {
    out->close();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
  }
  return s;
}

// Writes the new .DBF beside `dbf` and puts it, then the memo file set aside
// (if any), in place. Until the .DBF rename the old table stands and the new
// files are removed; after it, a memo file still aside is moved in by the
// next open (see TableState::openMemo), so it is kept. On success `fresh`
// holds the new .DBF with the exclusive open lock.
Status replaceTable(const std::filesystem::path& dbf, const DbfHeader& h, std::string_view rows,
                    const std::filesystem::path& memoNew, const std::filesystem::path& memo,
                    FileHandle* fresh) {
  std::filesystem::path temp = temporaryBeside(dbf);
  Status s = writeDbf(temp, h, rows, fresh);
  if (s) s = renameFile(temp, dbf);
  if (!s) {
    fresh->close();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!memoNew.empty()) std::filesystem::remove(memoNew, ec);
    return s;
  }
  if (!memoNew.empty()) s = renameFile(memoNew, memo);
  return s;
}

// Continues on the table just replaced through `fresh`; the old file's row
// and table locks went with it.
Status reopenOn(Table::Impl* d, FileHandle fresh) {
  d->own = std::move(fresh);
  d->locked.clear();
  d->tableLocked = false;
  return d->st->reopenAfterReplace(d->own);
}

}  // namespace

Status createTable(const std::filesystem::path& dbf, const Layout& layout, int capacity) {
  Status s = checkLayout(layout);
  if (!s) return namingFile(s, dbf);
  if (int(layout.size()) > capacity) {
    return namingFile(Status::error(StatusCode::InvalidArgument,
                                    QStringLiteral("필드 수(%1)가 테이블 용량(%2)을 넘습니다.")
                                        .arg(layout.size())
                                        .arg(capacity)),
                      dbf);
  }
  // A table in use by anybody is not replaced.
  FileHandle existing;
  std::error_code ec;
  if (std::filesystem::exists(dbf, ec)) {
    s = FileHandle::open(dbf, false, &existing);
    if (!s) return namingFile(s, dbf);
    if (!locks::tryLock(existing.fd(), locks::kOpenLock, 1, locks::Kind::Exclusive)) {
      return notExclusive(dbf);
    }
  }
  DbfHeader h;
  h.fields = layout;
  stampNew(&h);
  s = completeHeader(&h);
  if (!s) return namingFile(s, dbf);
  std::filesystem::path memo, memoNew;
  if (hasMemoField(layout)) {
    memo = siblingFile(dbf, "SMT");
    memoNew = memoAside(memo);
    s = MemoFile::create(memoNew, h.stamp);
    if (!s) return namingFile(s, dbf);
  }
  FileHandle fresh;
  s = replaceTable(dbf, h, std::string_view(), memoNew, memo, &fresh);
  if (!s) return namingFile(s, dbf);
  // The new table has no index yet; an old one would describe other rows.
  std::filesystem::remove(siblingFile(dbf, "NSX"), ec);
  return Status::ok();
}

Status Table::indexTag(const TagDef& tag) {
  if (!isOpen()) return d_->notOpen();
  if (d_->mode != OpenMode::Exclusive) return needsExclusive(d_->path);
  Status s = d_->commitPending();
  if (!s) return s;
  s = d_->st->addTag(tag);
  if (!s) return namingFile(s, d_->path);
  setOrder(d_->order);
  return Status::ok();
}

Status Table::zap() {
  if (!isOpen()) return d_->notOpen();
  if (d_->mode != OpenMode::Exclusive) return needsExclusive(d_->path);
  Status s = d_->commitPending();
  if (!s) return s;
  DbfHeader h = d_->st->header();
  h.rowCount = 0;
  stampNew(&h);
  std::filesystem::path memo, memoNew;
  if (d_->st->hasMemo()) {
    memo = siblingFile(d_->path, "SMT");
    memoNew = memoAside(memo);
    s = MemoFile::create(memoNew, h.stamp);
    if (!s) return s;
  }
  FileHandle fresh;
  s = replaceTable(d_->path, h, std::string_view(), memoNew, memo, &fresh);
  if (s) s = reopenOn(d_.get(), std::move(fresh));
  return s ? goTop() : namingFile(s, d_->path);
}

Status Table::pack() {
  if (!isOpen()) return d_->notOpen();
  if (d_->mode != OpenMode::Exclusive) return needsExclusive(d_->path);
  Status s = d_->sync();
  if (!s) return s;
  TableState& st = *d_->st;
  DbfHeader h = st.header();
  stampNew(&h);
  std::filesystem::path memo, memoNew;
  MemoFile newMemo;
  if (st.hasMemo()) {
    memo = siblingFile(d_->path, "SMT");
    memoNew = memoAside(memo);
    s = MemoFile::create(memoNew, h.stamp);
    uint64_t ignored = 0;
    if (s) s = newMemo.open(memoNew, &ignored);
    if (!s) return s;
  }
  std::vector<int> memoFields;
  for (size_t i = 0; i < h.fields.size(); ++i) {
    if (h.fields[i].type == 'M') memoFields.push_back(int(i));
  }
  // Live rows, their memos copied into the new memo file.
  std::string rows, chunk, text;
  uint32_t kept = 0;
  uint32_t count = st.rowCount();
  size_t len = st.rowLength();
  uint32_t per = uint32_t(std::max<size_t>(1, (size_t(4) << 20) / len));
  for (uint32_t r = 1; s && r <= count; r += per) {
    uint32_t n = std::min(per, count - r + 1);
    s = st.readRows(r, n, &chunk);
    for (uint32_t i = 0; s && i < n; ++i) {
      std::string row = chunk.substr(size_t(i) * len, len);
      if (row[0] == kRowDeleted) continue;
      for (int f : memoFields) {
        const FieldDef& fd = h.fields[size_t(f)];
        uint32_t off = h.offsets[size_t(f)];
        uint32_t block = field::memoBlock(field::raw(row.data(), off, fd));
        // A damaged memo is dropped rather than stopping the pack.
        if (!st.memo().read(block, &text)) text.clear();
        uint32_t fresh = 0;
        s = newMemo.append(text, &fresh);
        if (!s) break;
        field::putMemoBlock(row.data(), off, fd, fresh);
      }
      rows += row;
      ++kept;
    }
  }
  newMemo.close();
  h.rowCount = kept;
  if (s && !memoNew.empty()) {
    FileHandle m;
    s = FileHandle::open(memoNew, false, &m);
    if (s) s = m.sync();
  }
  if (!s) {
    std::error_code ec;
    if (!memoNew.empty()) std::filesystem::remove(memoNew, ec);
    return s;
  }
  FileHandle fresh;
  s = replaceTable(d_->path, h, rows, memoNew, memo, &fresh);
  if (s) s = reopenOn(d_.get(), std::move(fresh));
  return s ? goTop() : namingFile(s, d_->path);
}

Status Table::copyFile(const std::filesystem::path& target) {
  if (!isOpen()) return d_->notOpen();
  Status s = d_->sync();
  if (!s) return s;
  TableState& st = *d_->st;
  // No row is appended while the copy is read.
  const int fd = d_->own.fd();
  if (!locks::lockWaiting(fd, locks::kAppendLock, 1, locks::Kind::Exclusive, lockTimeout())) {
    return d_->lockBusy();
  }
  uint32_t count = 0;
  std::string rows;
  s = st.readRowCount(&count);
  if (s && count > 0) s = st.readRows(1, count, &rows);
  std::string memoBytes;
  uint64_t memoSize = 0;
  std::filesystem::path memo = siblingFile(d_->path, "SMT");
  if (s && st.hasMemo()) {
    FileHandle m;
    s = FileHandle::open(memo, false, &m);
    if (s) s = m.size(&memoSize);
    memoBytes.resize(memoSize);
    if (s) s = m.readAt(0, memoSize, memoBytes.data());
  }
  locks::unlock(fd, locks::kAppendLock, 1);
  if (!s) return s;
  DbfHeader h = st.header();
  h.rowCount = count;
  stampNew(&h);
  std::filesystem::path targetMemo, targetMemoNew;
  if (st.hasMemo()) {
    targetMemo = siblingFile(target, "SMT");
    targetMemoNew = memoAside(targetMemo);
    std::string header = encodeMemoHeader(h.stamp);
    if (memoBytes.size() >= header.size()) memoBytes.replace(0, header.size(), header);
    FileHandle m;
    s = FileHandle::open(targetMemoNew, true, &m);
    if (s) s = m.writeAt(0, memoBytes);
    if (s) s = m.sync();
    if (!s) return s;
  }
  FileHandle fresh;
  s = replaceTable(target, h, rows, targetMemoNew, targetMemo, &fresh);
  if (!s) return s;
  std::error_code ec;
  std::filesystem::remove(siblingFile(target, "NSX"), ec);
  return Status::ok();
}

}  // namespace xb
