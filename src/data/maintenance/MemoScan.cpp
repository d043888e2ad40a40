// The memo scan; see MemoScan.h.
#include "data/maintenance/MemoScan.h"

#include <algorithm>

#include "platform/Paths.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/memo/MemoFile.h"

namespace fs = std::filesystem;

namespace data {

namespace {

// Rows read from the table file at a time.
constexpr size_t kChunkBytes = 4 << 20;

// Reads the header twice, because its full length is known only from the fixed-size prefix: the
// prefix gives headerLength, then the whole header is read again from offset 0 and decoded with
// its fields. False when either read or either decoding fails; *h may then be partly filled.
bool readHeader(const xb::FileHandle& file, xb::DbfHeader* h) {
  std::string header(xb::kDbfPrefixSize, '\0');
  if (!file.readAt(0, header.size(), header.data()) || !xb::decodeDbfPrefix(header, h))
    return false;
  header.resize(h->headerLength);
  return file.readAt(0, header.size(), header.data()) && xb::decodeDbfHeader(header, h);
}

}  // namespace

xb::Status rowsWithUnreadableMemos(xb::Table& table, std::vector<uint32_t>* rows) {
  rows->clear();
  // Without a memo field there is nothing to check, so the file is not even opened.
  if (std::none_of(table.layout().begin(), table.layout().end(),
                   [](const xb::FieldDef& f) { return f.type == 'M'; }))
    return xb::Status::ok();
  // The rows are read raw from the file in large chunks, not walked one by
  // one: the caller holds the table, and a walk of a million rows would
  // cost the check more than the memos themselves.
  xb::FileHandle file;
  if (xb::Status s = xb::FileHandle::openExisting(table.path(), true, &file); !s) return s;
  xb::DbfHeader h;
  if (!readHeader(file, &h))
    return xb::Status::error(xb::StatusCode::Corrupt,
                             QStringLiteral("테이블 화일이 아닙니다: ") +
                                 QString::fromStdString(table.path().string()));
  std::vector<size_t> memoFields;
  for (size_t i = 0; i < h.fields.size(); ++i)
    if (h.fields[i].type == 'M') memoFields.push_back(i);
  fs::path memoPath = table.path();
  memoPath.replace_extension(".SMT");
  memoPath = paths::resolve(memoPath.parent_path(), memoPath.filename().string());
  xb::MemoFile memo;
  uint64_t stamp = 0;
  // A memo file that does not open is no failure of the scan: each live row that points to a text
  // memo is then reported as unreadable.
  const bool memoOpen = bool(memo.open(memoPath, &stamp, true));
  // What the file holds of the rows its header counts.
  std::error_code ec;
  const uint64_t size = fs::file_size(table.path(), ec);
  const uint64_t body = size > h.headerLength ? size - h.headerLength : 0;
  // The smaller of the header's count and what the file has room for. With a 200-byte header,
  // 100-byte rows, a count of 20 and a file of 1000 bytes, the body is 800 bytes and 8 rows are
  // scanned, so no read runs past the end.
  const uint32_t count =
      h.rowLength ? uint32_t(std::min<uint64_t>(h.rowCount, body / h.rowLength)) : 0;
  // Whole rows that fit in a chunk: 4194304 / 300 gives 13981 rows of 300 bytes. The inner max
  // avoids dividing by zero, the outer one keeps the loop moving when a single row is longer than
  // a chunk.
  const uint32_t perChunk = uint32_t(std::max<size_t>(1, kChunkBytes / std::max<size_t>(1, h.rowLength)));
  std::string chunk;
  std::string text;
  for (uint32_t first = 0; first < count; first += perChunk) {
    const uint32_t n = std::min(perChunk, count - first);
    chunk.resize(size_t(n) * h.rowLength);
    if (xb::Status s = file.readAt(h.headerLength + uint64_t(first) * h.rowLength, chunk.size(),
                                   chunk.data());
        !s)
      return s;
    for (uint32_t r = 0; r < n; ++r) {
      const char* row = chunk.data() + size_t(r) * h.rowLength;
      // The first byte of a row is its deletion mark; a deleted row's memos are not checked.
      if (row[0] == xb::kRowDeleted) continue;
      for (size_t i : memoFields) {
        const xb::MemoRef ref = xb::decodeMemoRef(
            std::string_view(row + h.offsets[i], size_t(h.fields[i].width)));
        // Empty references and those that are not text are passed over, so only text memos can
        // make a row count as damaged.
        if (ref.none() || !ref.isText()) continue;
        if (!memoOpen || !memo.read(ref, &text)) {
          // Row numbers start at 1: the first row of a second chunk of 13981 is 13981 + 0 + 1 =
          // 13982. The break lists a row once, however many of its memos fail.
          rows->push_back(first + r + 1);
          break;
        }
      }
    }
  }
  return xb::Status::ok();
}

QString memoDamageLines(const std::vector<MemoDamage>& damage) {
  constexpr size_t kShown = 20;
  QString text;
  for (const MemoDamage& d : damage) {
    QStringList rows;
    for (size_t i = 0; i < d.rows.size() && i < kShown; ++i) rows << QString::number(d.rows[i]);
    // Each table starts with its own line break, so the result can be appended straight to a
    // heading. With 23 rows, 20 numbers are shown and the rest is told as 3 more.
    text += QStringLiteral("\r  ") + QString::fromStdString(d.table) + QStringLiteral(": ") +
            rows.join(QStringLiteral(", ")) + QStringLiteral("행");
    if (d.rows.size() > kShown) text += QStringLiteral(" 외 %1건").arg(d.rows.size() - kShown);
  }
  return text;
}

bool declaresMemoFields(const fs::path& dbf, uint64_t* stamp) {
  xb::FileHandle file;
  // False also stands for a file that cannot be opened or whose header cannot be decoded; *stamp
  // is untouched in those cases.
  if (!xb::FileHandle::open(dbf, false, &file)) return false;
  std::string header(xb::kDbfPrefixSize, '\0');
  xb::DbfHeader h;
  if (!file.readAt(0, header.size(), header.data()) || !xb::decodeDbfPrefix(header, &h))
    return false;
  header.resize(h.headerLength);
  if (!file.readAt(0, header.size(), header.data()) || !xb::decodeDbfHeader(header, &h))
    return false;
  // Set before the fields are looked at, so the caller gets the stamp even when the answer is
  // false.
  if (stamp) *stamp = h.stamp;
  return std::any_of(h.fields.begin(), h.fields.end(),
                     [](const xb::FieldDef& f) { return f.type == 'M'; });
}

xb::Status makeMissingMemoFile(const fs::path& dbf, bool* made) {
  *made = false;
  fs::path memo = dbf;
  memo.replace_extension(".SMT");
  memo = paths::resolve(dbf.parent_path(), memo.filename().string());
  std::error_code ec;
  uint64_t stamp = 0;
  // An existing memo file is left alone whatever it holds. A table without memo fields, or with an
  // unreadable header, also ends here as ok with *made false.
  if (fs::exists(memo, ec) || !declaresMemoFields(dbf, &stamp)) return xb::Status::ok();
  if (xb::Status s = xb::MemoFile::create(memo, stamp); !s) return s;
  *made = true;
  return xb::Status::ok();
}

}  // namespace data
