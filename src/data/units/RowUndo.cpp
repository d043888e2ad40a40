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

xb::Status undoAppend(xb::Table& t, const intent::Record& r) {
  if (r.recNo == t.recCount()) return t.dropLastRow(r.recNo);
  std::string deleted = t.rowBytes();
  deleted[0] = '*';
  return t.restoreRow(deleted);
}

}  // namespace

xb::Status undoRecord(xb::Table& t, const intent::Record& r, UndoWhen when) {
  if (r.recNo > t.recCount()) return xb::Status::ok();  // an append that never landed
  if (xb::Status s = t.goTo(r.recNo); !s) return s;
  const std::string now = t.rowBytes();
  if (when == UndoWhen::StillOurs) {
    if (!sameRowButMemos(t.layout(), now, r.after)) return xb::Status::ok();
  }
  if (r.kind == intent::Kind::Append) return undoAppend(t, r);
  if (now == r.before) return xb::Status::ok();
  return t.restoreRow(r.before);
}

xb::Status flushTableFiles(const fs::path& dbf) {
  for (const fs::path& file : {dbf, xb::siblingFile(dbf, "SMT")}) {
    if (file != dbf && !fs::exists(file)) continue;
    xb::FileHandle h;
    if (xb::Status s = xb::FileHandle::open(file, false, &h); !s) return s;
    if (xb::Status s = h.sync(); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace data
