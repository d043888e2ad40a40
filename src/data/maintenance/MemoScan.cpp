// The memo scan; see MemoScan.h.
#include "data/maintenance/MemoScan.h"

#include "platform/Paths.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/memo/MemoFile.h"

namespace fs = std::filesystem;

namespace data {

xb::Status rowsWithUnreadableMemos(xb::Table& table, std::vector<uint32_t>* rows) {
  rows->clear();
  std::vector<std::string> memoFields;
  for (const xb::FieldDef& f : table.layout())
    if (f.type == 'M') memoFields.push_back(f.name);
  if (memoFields.empty()) return xb::Status::ok();
  std::string text;
  table.setOrder(0);
  xb::Status at = table.goTop();
  for (; at && !table.eof(); at = table.skip(1))
    for (const std::string& field : memoFields)
      if (!table.readMemo(field, &text)) {
        rows->push_back(table.recNo());
        break;
      }
  return at;
}

QString memoDamageLines(const std::vector<MemoDamage>& damage) {
  constexpr size_t kShown = 20;
  QString text;
  for (const MemoDamage& d : damage) {
    QStringList rows;
    for (size_t i = 0; i < d.rows.size() && i < kShown; ++i) rows << QString::number(d.rows[i]);
    text += QStringLiteral("\r  ") + QString::fromStdString(d.table) + QStringLiteral(": ") +
            rows.join(QStringLiteral(", ")) + QStringLiteral("행");
    if (d.rows.size() > kShown) text += QStringLiteral(" 외 %1건").arg(d.rows.size() - kShown);
  }
  return text;
}

bool declaresMemoFields(const fs::path& dbf, uint64_t* stamp) {
  xb::FileHandle file;
  if (!xb::FileHandle::open(dbf, false, &file)) return false;
  std::string header(xb::kDbfPrefixSize, '\0');
  xb::DbfHeader h;
  if (!file.readAt(0, header.size(), header.data()) || !xb::decodeDbfPrefix(header, &h))
    return false;
  header.resize(h.headerLength);
  if (!file.readAt(0, header.size(), header.data()) || !xb::decodeDbfHeader(header, &h))
    return false;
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
  if (fs::exists(memo, ec) || !declaresMemoFields(dbf, &stamp)) return xb::Status::ok();
  if (xb::Status s = xb::MemoFile::create(memo, stamp); !s) return s;
  *made = true;
  return xb::Status::ok();
}

}  // namespace data
