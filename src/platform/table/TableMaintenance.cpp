// Whole-table operations: create, index tags, zap, pack and copy. Each new
// file is written beside its target and renamed over it, so a crash leaves
// the old file or the new one.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "platform/CodePage.h"
#include "platform/table/Coding.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"
#include "platform/table/memo/MemoFile.h"
#include "platform/table/memo/MemoFormat.h"
#include "platform/table/Table.h"
#include "platform/table/TableImpl.h"
#include "platform/table/TableReplace.h"

namespace xb {

namespace {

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

// Copies the memo file `from` to `to` a chunk at a time, its header naming
// the rows of `stamp`, and flushes it.
Status copyMemo(const std::filesystem::path& from, const std::filesystem::path& to,
                uint64_t stamp) {
  FileHandle in, out;
  uint64_t size = 0;
  Status s = FileHandle::openExisting(from, true, &in);
  if (s) s = in.size(&size);
  if (s) s = FileHandle::open(to, true, &out);
  std::string chunk, stampBytes;
  putU64(&stampBytes, stamp);
  for (uint64_t at = 0; s && at < size; at += chunk.size()) {
    chunk.resize(size_t(std::min<uint64_t>(TableState::kScanBytes, size - at)));
    s = in.readAt(at, chunk.size(), chunk.data());
    if (s && at == 0 && chunk.size() >= kMemoHeaderSize) {
      chunk.replace(kMemoStampOffset, stampBytes.size(), stampBytes);
    }
    if (s) s = out.writeAt(at, chunk);
  }
  return s ? out.sync() : s;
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
    if (!locks::markOpen(existing.fd(), locks::Kind::Exclusive)) return openByOtherProgram(dbf);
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
  s = replaceTable(dbf, h, RowSource(), memoNew, memo, &fresh);
  if (!s) return namingFile(s, dbf);
  // The new table has no index yet; an old one would describe other rows.
  std::filesystem::remove(siblingFile(dbf, "NSX"), ec);
  return Status::ok();
}

Status Table::indexTag(const TagDef& tag) {
  if (d_->remote) {
    return d_->remote->call(served::Op::IndexTag,
                            {tag.name, tag.key, tag.condition, tag.descending, tag.unique});
  }
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  if (d_->mode != OpenMode::Exclusive) return needsExclusive(d_->path);
  Status s = d_->commitPending();
  if (!s) return s;
  s = d_->st->addTag(tag);
  if (!s) return namingFile(s, d_->path);
  setOrder(d_->order);
  return Status::ok();
}

Status Table::zap() {
  if (d_->remote) return d_->remote->call(served::Op::Zap);
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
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
  s = replaceTable(d_->path, h, RowSource(), memoNew, memo, &fresh);
  if (s) s = reopenOn(d_.get(), std::move(fresh));
  return s ? goTop() : namingFile(s, d_->path);
}

Status Table::pack() {
  if (d_->remote) return d_->remote->call(served::Op::Pack);
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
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
  // Live rows, their memos copied into the new memo file as they pass.
  RowSource live = [&](const RowSink& sink) {
    std::string kept, text;
    size_t len = st.rowLength();
    Status w = st.forEachChunk(1, st.rowCount(), [&](uint32_t, uint32_t n, const char* chunk) {
      kept.clear();
      for (uint32_t i = 0; i < n; ++i) {
        const char* from = chunk + size_t(i) * len;
        if (from[0] == kRowDeleted) continue;
        kept.append(from, len);
        char* row = kept.data() + kept.size() - len;
        for (int f : memoFields) {
          const FieldDef& fd = h.fields[size_t(f)];
          uint32_t off = h.offsets[size_t(f)];
          MemoRef ref = decodeMemoRef(field::raw(row, off, fd)), fresh;
          // A damaged memo keeps the bytes the file still holds of it
          // rather than stopping the pack; values of other kinds keep their
          // type.
          if (!ref.none()) (void)st.memo().read(ref, &text);
          if (!ref.none() && !text.empty()) {
            Status a = newMemo.append(ref.type, text, &fresh);
            if (!a) return a;
          }
          encodeMemoRef(fresh, row + off);
        }
      }
      return sink(kept);
    });
    newMemo.close();
    if (w && !memoNew.empty()) w = syncFile(memoNew);
    return w;
  };
  FileHandle fresh;
  s = replaceTable(d_->path, h, live, memoNew, memo, &fresh);
  if (s) s = reopenOn(d_.get(), std::move(fresh));
  return s ? goTop() : namingFile(s, d_->path);
}

Status Table::copyFile(const std::filesystem::path& target) {
  if (d_->remote) {
    // The copy would be written on the server's disk, not this PC's.
    return Status::error(StatusCode::InvalidArgument,
                         QStringLiteral("서버를 통해 연 테이블은 복사할 수 없습니다. (%1)")
                             .arg(shownName(d_->path)));
  }
  if (!isOpen()) return d_->notOpen();
  Status s = d_->sync();
  if (!s) return s;
  TableState& st = *d_->st;
  // No row is appended while the copy is read. A read-only descriptor
  // can hold only a shared lock, which keeps appenders out as well.
  const int fd = d_->own.fd();
  const auto kind = d_->readOnly ? locks::Kind::Shared : locks::Kind::Exclusive;
  if (!locks::lockWaiting(fd, locks::kAppendLock, 1, kind, lockTimeout())) {
    return d_->lockBusy();
  }
  // Rows first, then the memo file: every memo a copied row names was
  // written before the row, so the copy holds it.
  DbfHeader h = st.header();
  stampNew(&h);
  std::filesystem::path targetMemo, targetMemoNew;
  if (st.hasMemo()) {
    targetMemo = siblingFile(target, "SMT");
    targetMemoNew = memoAside(targetMemo);
  }
  RowSource all = [&](const RowSink& sink) {
    uint32_t count = 0;
    Status w = st.readRowCount(&count);
    if (w) {
      w = st.forEachChunk(1, count, [&](uint32_t, uint32_t n, const char* chunk) {
        return sink(std::string_view(chunk, size_t(n) * st.rowLength()));
      });
    }
    if (w && st.hasMemo()) w = copyMemo(siblingFile(d_->path, "SMT"), targetMemoNew, h.stamp);
    return w;
  };
  FileHandle fresh;
  s = replaceTable(target, h, all, targetMemoNew, targetMemo, &fresh);
  locks::unlock(fd, locks::kAppendLock, 1);
  if (!s) return s;
  std::error_code ec;
  std::filesystem::remove(siblingFile(target, "NSX"), ec);
  return Status::ok();
}

}  // namespace xb
