// Creator, open procedure and migration copier written once over a table's
// description.
#include "data/TableProcedures.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/MemoLossNotice.h"
#include "data/UnitRecovery.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/RowEdit.h"

namespace fs = std::filesystem;

namespace data {

xb::Status createTable(const TableDef& def, const fs::path& dbf) {
  return xb::createTable(dbf, def.layout, def.effectiveCapacity());
}

// DRD.DBF gives DRD.NSX in the same folder. Whether this file exists is the only test
// openTableFile makes before building tags.
fs::path indexPathOf(const fs::path& dbf) {
  return paths::resolve(dbf.parent_path(), dbf.stem().string() + ".NSX");
}

namespace {

// An error while looking counts as absent instead of throwing.
bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Needs the table open exclusively. If one tag fails, the whole index file is removed: a partly
// built one would pass the existence test at the next open and its missing tags would never be
// built.
xb::Status buildTags(const TableDef& def, xb::Table& table, const fs::path& dbf) {
  for (const xb::TagDef& t : def.tags) {
    if (xb::Status s = table.indexTag(t); !s) {
      table.close();
      std::error_code ec;
      fs::remove(indexPathOf(dbf), ec);
      return s;
    }
  }
  return xb::Status::ok();
}

}  // namespace

// On success the table is open in the mode def.use asks for, with its tags built if the index file
// was missing. Any table the cursor had open before is closed first, even when this call then
// fails.
xb::Status openTableFile(const TableDef& def, xb::Table& table, const fs::path& dbf) {
  table.close();
  // A unit of work cut off by a crash is rolled back before anybody reads
  // its half-written rows.
  if (xb::Status s = recoverAbandonedUnits(dbf.parent_path()); !s) return s;
  // Looked up before the open, and only by existence: an index file that lacks one of the
  // described tags is not noticed here.
  const bool needsTags = !def.tags.empty() && !fileExists(indexPathOf(dbf));
  switch (def.use) {
    // Leaves the rows without an order and ignores both the described tags and orderAfterOpen.
    case OpenUse::Plain:
      if (xb::Status s = table.open(dbf, xb::OpenMode::Shared); !s) return s;
      table.setOrder(0);
      return xb::Status::ok();
    case OpenUse::Exclusive:
      if (xb::Status s = table.open(dbf, xb::OpenMode::Exclusive); !s) return s;
      if (needsTags) {
        if (xb::Status s = buildTags(def, table, dbf); !s) return s;
      }
      break;
    // Building tags takes exclusive use for a moment, so the first open after an index is lost
    // fails while another station has the table open. Later opens go straight to shared use.
    case OpenUse::Shared:
      if (needsTags) {
        if (xb::Status s = table.open(dbf, xb::OpenMode::Exclusive); !s) return s;
        if (xb::Status s = buildTags(def, table, dbf); !s) return s;
        table.close();
      }
      if (xb::Status s = table.open(dbf, xb::OpenMode::Shared); !s) return s;
      break;
  }
  table.setOrder(def.orderAfterOpen);
  return xb::Status::ok();
}

xb::Status openTable(const TableDef& def, xb::Table& table, const fs::path& folder) {
  return openTableFile(def, table, paths::resolve(folder, def.fileName));
}

// The template is touched only when the target is missing, so an existing table opens even if the
// template is gone. The caller's cursor serves for the copying and is closed again before the real
// open.
xb::Status openFromTemplate(const TableDef& def, xb::Table& table, const fs::path& folder,
                            std::string_view templateName, std::string_view tableName) {
  table.close();
  const fs::path target = paths::resolve(folder, tableName);
  if (!fileExists(target)) {
    if (xb::Status s = table.open(paths::resolve(folder, templateName)); !s) return s;
    xb::Status copied = table.copyFile(target);
    table.close();
    if (!copied) return copied;
  }
  return openTableFile(def, table, target);
}

fs::path copyFolderOf(const fs::path& oldDbf) {
  for (fs::path p = oldDbf.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (cp949::upperAscii(p.filename().string()).rfind("OLD", 0) == 0) return p;
  }
  return oldDbf.parent_path();
}

namespace {

// One field the copier carries by name.
struct Carried {
  std::string name;
  char newType;
  int decimals;
  char oldType;
};

// The new field's type picks the conversion. Only the text and memo cases look at the old type, so
// a text field can become a memo and a memo can become text.
xb::Status carry(const Carried& f, xb::Table& newTable, xb::Table& oldTable) {
  switch (f.newType) {
    case 'N':
      return f.decimals > 0 ? newTable.setDouble(f.name, oldTable.getDouble(f.name))
                            : newTable.setInt(f.name, oldTable.getInt(f.name));
    case 'L':
      return newTable.setBool(f.name, oldTable.getBool(f.name));
    case 'M':
      return newTable.setMemo(
          f.name, f.oldType == 'M' ? oldTable.getMemo(f.name) : oldTable.getTrimmed(f.name));
    default:
      return newTable.setString(
          f.name, f.oldType == 'M' ? oldTable.getMemo(f.name) : oldTable.getTrimmed(f.name));
  }
}

}  // namespace

// Both tables must be open. The fields to carry are settled once from the two layouts, then each
// old row is appended and committed by itself, so a failure midway leaves the earlier rows in the
// new table.
xb::Status copyTable(const TableDef& def, xb::Table& newTable, xb::Table& oldTable) {
  const CopyPlan& plan = def.copy;
  if (plan.startsEmpty) return xb::Status::ok();

  std::map<std::string, bool> gatePassed;
  std::map<std::string, std::string> gateOf;  // field -> its gate's test field
  for (const FieldGate& g : plan.gates) {
    gatePassed[g.testField] = oldTable.fieldType(g.testField) == g.type;
    // A gate without a field list guards its own test field. One with a list guards only the
    // listed fields, so the test field must be named there too if it is to be guarded.
    if (g.fields.empty()) gateOf[g.testField] = g.testField;
    for (const std::string& f : g.fields) gateOf[f] = g.testField;
  }
  const std::set<std::string> skipped(plan.notCarried.begin(), plan.notCarried.end());

  bool memoLost = false;
  std::vector<Carried> carried;
  for (const xb::FieldDef& f : newTable.layout()) {
    const char oldType = oldTable.fieldType(f.name);
    // With a loss label set, a memo field the old table does not hold as a memo is left blank and
    // reported, instead of being filled from text.
    if (f.type == 'M' && !plan.memoLossLabel.empty() && oldType != 'M') {
      memoLost = true;
      continue;
    }
    // Type 0 means that the old table has no such field.
    if (oldType == 0 || skipped.count(f.name)) continue;
    if (auto g = gateOf.find(f.name); g != gateOf.end() && !gatePassed[g->second]) continue;
    carried.push_back({f.name, f.type, f.decimals, oldType});
  }

  CopyRow row{oldTable, newTable, [&gatePassed](const std::string& testField) {
                auto it = gatePassed.find(testField);
                return it != gatePassed.end() && it->second;
              }};
  oldTable.setOrder(0);
  uint32_t rows = 0;
  xb::Status moved = oldTable.goTop();
  for (; moved && !oldTable.eof(); moved = oldTable.skip(1)) {
    xb::RowEdit edit = xb::RowEdit::append(newTable);
    if (!edit.ok()) return edit.status();
    for (const Carried& f : carried) {
      if (xb::Status c = carry(f, newTable, oldTable); !c) return c;
    }
    // Runs after the carried fields are set and before the commit, so a derived value lands in the
    // same row and may overwrite a carried one.
    if (plan.derive) {
      if (xb::Status d = plan.derive(row); !d) return d;
    }
    if (xb::Status c = edit.commit(); !c) return c;
    ++rows;
  }
  if (!moved) return moved;
  // An old table without rows has lost nothing, so no notice is shown.
  if (memoLost && rows > 0) {
    ShowMemoLossNotice(plan.memoLossLabel + oldTable.path().filename().string() + ")",
                       copyFolderOf(oldTable.path()));
  }
  return xb::Status::ok();
}

}  // namespace data
