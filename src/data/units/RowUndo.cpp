// Rolling one row back to its before-image, with or without the locks kept.
#include "data/units/RowUndo.h"

#include "platform/table/FileHandle.h"

namespace fs = std::filesystem;

namespace data {

namespace {

// Equal but for the bytes of memo fields.
bool sameRowButMemos(const xb::Layout& layout, std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty() || a[0] != b[0]) return false;
  size_t offset = 1;
  for (const xb::FieldDef& f : layout) {
    const size_t width = size_t(f.width);
    if (offset + width > a.size()) return false;
    if (f.type != 'M' && a.substr(offset, width) != b.substr(offset, width)) return false;
    offset += width;
  }
  return offset == a.size();
}

xb::Status undoAppend(xb::Table& t, const intent::Record& r, bool tableHeld) {
  if (tableHeld && r.recNo == t.recCount()) return t.dropLastRow(r.recNo);
  std::string deleted = t.rowBytes();
  deleted[0] = '*';
  return t.restoreRow(deleted);
}

// One stretch of the row: the delete flag, or a field.
struct Span {
  size_t offset, width;
  bool memo;
};

std::vector<Span> spansOf(const xb::Layout& layout) {
  std::vector<Span> spans = {{0, 1, false}};
  size_t offset = 1;
  for (const xb::FieldDef& f : layout) {
    spans.push_back({offset, size_t(f.width), f.type == 'M'});
    offset += size_t(f.width);
  }
  return spans;
}

// `now` with the dead unit's writes taken back where they still stand.
std::string withOurBytesBack(const xb::Layout& layout, const std::string& now,
                             const intent::Record& r) {
  std::string row = now;
  bool wroteOther = false, otherStands = false;
  for (const Span& s : spansOf(layout)) {
    if (s.memo) continue;
    const std::string_view before = std::string_view(r.before).substr(s.offset, s.width);
    const std::string_view after = std::string_view(r.after).substr(s.offset, s.width);
    if (before == after) continue;
    wroteOther = true;
    if (std::string_view(now).substr(s.offset, s.width) != after) continue;
    otherStands = true;
    row.replace(s.offset, s.width, before);
  }
  if (wroteOther && !otherStands) return row;
  for (const Span& s : spansOf(layout)) {
    if (s.memo) row.replace(s.offset, s.width, r.before.substr(s.offset, s.width));
  }
  return row;
}

}  // namespace

xb::Status undoRecord(xb::Table& t, const intent::Record& r, UndoWhen when, bool tableHeld) {
  if (r.recNo > t.recCount()) return xb::Status::ok();  // an append that never landed
  if (xb::Status s = t.goTo(r.recNo); !s) return s;
  const std::string now = t.rowBytes();
  if (r.kind == intent::Kind::Append) {
    if (when == UndoWhen::StillOurs && !sameRowButMemos(t.layout(), now, r.after))
      return xb::Status::ok();
    return undoAppend(t, r, tableHeld);
  }
  std::string back = r.before;
  if (when == UndoWhen::StillOurs) {
    if (now.size() != r.before.size() || r.after.size() != r.before.size()) return xb::Status::ok();
    back = withOurBytesBack(t.layout(), now, r);
  }
  if (now == back) return xb::Status::ok();
  return t.restoreRow(back);
}

xb::Status flushTableFiles(const fs::path& dbf, bool ownedChanges) {
  // A table with an index wrote its rows with their index, each change on
  // the disk before it ended; only the emptying of its rollback file may
  // not be there yet, which an owned image does not need. One without an
  // index wrote its rows alone.
  const fs::path index = xb::siblingFile(dbf, "NSX");
  const fs::path rollback = xb::siblingFile(dbf, "NSJ");
  std::error_code ec;
  const bool indexed = fs::exists(index, ec);
  if (indexed && ownedChanges) return xb::Status::ok();
  const fs::path& file = indexed ? rollback : dbf;
  xb::FileHandle h;
  xb::Status s = xb::FileHandle::open(file, false, &h);
  if (s.code() == xb::StatusCode::NotFound && file == rollback) return xb::Status::ok();
  if (!s) return s;
  return h.sync();
}

}  // namespace data
