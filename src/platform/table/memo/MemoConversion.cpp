// One-time conversion of the earlier memo layout.
#include "platform/table/memo/MemoConversion.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/table/DbfFormat.h"
#include "platform/table/memo/EarlierMemoLayout.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/FileHandle.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"
#include "platform/table/memo/MemoFile.h"
#include "platform/table/TableReplace.h"
#include "platform/table/TableState.h"

namespace xb {

namespace {

// The table's header, read through `dbf`.
Status readHeader(const FileHandle& dbf, DbfHeader* h) {
  char prefix[kDbfPrefixSize];
  Status s = dbf.readAt(0, sizeof prefix, prefix);
  if (s) s = decodeDbfPrefix(std::string_view(prefix, sizeof prefix), h);
  if (!s) return s;
  std::string full(h->headerLength, '\0');
  s = dbf.readAt(0, full.size(), full.data());
  return s ? decodeDbfHeader(full, h) : s;
}

bool hasMemoFields(const DbfHeader& h) {
  return std::any_of(h.fields.begin(), h.fields.end(),
                     [](const FieldDef& f) { return f.type == 'M'; });
}

// An earlier table: version 0x03 with memo fields, its memo file in the
// earlier layout. (Any other table costs one read of its header.)
bool isEarlierTable(const std::filesystem::path& dbf, std::filesystem::path* memo) {
  FileHandle f;
  DbfHeader h;
  if (!FileHandle::open(dbf, false, &f) || !readHeader(f, &h) || h.version != kDbfVersion ||
      !hasMemoFields(h)) {
    return false;
  }
  *memo = siblingFile(dbf, "SMT");
  char head[earlier::kMemoSignature.size()];
  size_t got = 0;
  return FileHandle::open(*memo, false, &f) && f.readSome(0, sizeof head, head, &got) &&
         earlier::isEarlierMemoHeader(std::string_view(head, got));
}

// The rows of `dbf` (the whole ones the header counts), their memo fields
// repointed into `newMemo`. A memo the old file cannot give is dropped.
RowSource convertedRows(const FileHandle& dbf, const DbfHeader& h, const FileHandle& oldMemo,
                        const MemoFile& newMemo) {
  return [&dbf, &h, &oldMemo, &newMemo](const RowSink& sink) {
    uint64_t size = 0;
    Status s = dbf.size(&size);
    if (!s) return s;
    const uint64_t whole = size > h.headerLength ? (size - h.headerLength) / h.rowLength : 0;
    const uint32_t rows = uint32_t(std::min<uint64_t>(h.rowCount, whole));
    const uint32_t per = uint32_t(std::max<size_t>(1, TableState::kScanBytes / h.rowLength));
    std::string chunk, text;
    for (uint32_t first = 1; first <= rows; first += per) {
      const uint32_t n = std::min(per, rows - first + 1);
      chunk.resize(size_t(n) * h.rowLength);
      s = dbf.readAt(h.headerLength + uint64_t(first - 1) * h.rowLength, chunk.size(), chunk.data());
      for (uint32_t i = 0; s && i < n; ++i) {
        char* row = chunk.data() + size_t(i) * h.rowLength;
        for (size_t f = 0; s && f < h.fields.size(); ++f) {
          if (h.fields[f].type != 'M') continue;
          char* at = row + h.offsets[f];
          const uint32_t block = earlier::memoBlock(std::string_view(at, kMemoFieldWidth));
          MemoRef ref;
          if (earlier::readMemo(oldMemo, block, &text)) s = newMemo.append(kMemoText, text, &ref);
          encodeMemoRef(ref, at);
        }
      }
      if (s) s = sink(chunk);
      if (!s) return s;
    }
    return Status::ok();
  };
}

// Converts the table open through `dbf`, which holds the exclusive open lock.
Status convert(const std::filesystem::path& path, const FileHandle& dbf,
               const std::filesystem::path& memo) {
  DbfHeader h;
  Status s = readHeader(dbf, &h);
  if (!s) return s;
  // Converted already, its new memo file still aside: the open moves it in.
  if (!hasMemoFields(h) || h.version != kDbfVersion) return Status::ok();
  // Every memo reference is rewritten in place: a memo field of another
  // width would be read and written past its row.
  for (const FieldDef& f : h.fields)
    if (f.type == 'M' && f.width != int(kMemoFieldWidth))
      return Status::error(StatusCode::Corrupt, QStringLiteral("테이블 파일의 머리부가 손상되었습니다."));
  FileHandle oldMemo;
  s = FileHandle::open(memo, false, &oldMemo);
  if (!s) return s;
  DbfHeader converted = h;
  converted.version = kDbfVersionWithMemo;
  converted.stamp = newStamp();
  const std::filesystem::path memoNew = memoAside(memo);
  MemoFile newMemo;
  uint64_t ignored = 0;
  s = MemoFile::create(memoNew, converted.stamp);
  if (s) s = newMemo.open(memoNew, &ignored);
  if (!s) return s;
  RowSource rows = convertedRows(dbf, h, oldMemo, newMemo);
  RowSource rowsThenMemo = [&](const RowSink& sink) {
    Status w = rows(sink);
    newMemo.close();
    return w ? syncFile(memoNew) : w;
  };
  FileHandle fresh;
  return replaceTable(path, converted, rowsThenMemo, memoNew, memo, &fresh);
}

}  // namespace

Status convertEarlierMemoLayout(const std::filesystem::path& dbf) {
  std::filesystem::path memo;
  if (!isEarlierTable(dbf, &memo)) return Status::ok();
  for (int attempt = 0; attempt < 5; ++attempt) {
    FileHandle own;
    Status s = FileHandle::open(dbf, false, &own);
    if (!s) return s;
    if (!locks::tryLock(own.fd(), locks::kOpenLock, 1, locks::Kind::Exclusive)) {
      return notExclusive(dbf);
    }
    if (!locks::markOpen(own.fd(), locks::Kind::Exclusive)) return openByOtherProgram(dbf);
    // A pack elsewhere may have renamed a new file over the path meanwhile.
    struct stat st;
    if (::stat(dbf.c_str(), &st) != 0 || uint64_t(st.st_ino) != own.inode()) continue;
    return namingFile(convert(dbf, own, memo), dbf);
  }
  return notExclusive(dbf);
}

}  // namespace xb
