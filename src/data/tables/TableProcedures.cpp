// Creator, open procedure and migration copier written once over a table's
// description.
#include "data/tables/TableProcedures.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "data/maintenance/MemoLossNotice.h"
#include "data/units/UnitRecovery.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/BulkAppend.h"
#include "platform/table/FileHandle.h"
#include "platform/table/ScanProgress.h"

namespace fs = std::filesystem;

namespace data {

xb::Status createTable(const TableDef& def, const fs::path& dbf) {
  return xb::createTable(dbf, def.layout, def.effectiveCapacity());
}

fs::path indexPathOf(const fs::path& dbf) {
  return paths::resolve(dbf.parent_path(), dbf.stem().string() + ".NSX");
}

namespace {

bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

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

// Builds the tags when the index file is missing, then opens shared.
// Another PC opening the same new table may hold it exclusively for a moment
// to build them: wait for it (up to about 5 s) rather than fail.
xb::Status openSharedAfterTags(const TableDef& def, xb::Table& table, const fs::path& dbf) {
  for (int tries = 0;; ++tries) {
    xb::Status s;
    if (!def.tags.empty() && !fileExists(indexPathOf(dbf))) {
      s = table.open(dbf, xb::OpenMode::Exclusive);
      if (s) {
        // A table that can only be read gets no index: it is read in file order.
        if (!table.isReadOnly()) s = buildTags(def, table, dbf);
        table.close();
        if (!s) return s;
      }
    }
    if (s) s = table.open(dbf, xb::OpenMode::Shared);
    // An index file of another engine was dropped by the open: build ours.
    if (s && !def.tags.empty() && !table.hasIndexFile() && !table.isReadOnly() &&
        !fileExists(indexPathOf(dbf)) && tries < 100) {
      table.close();
      continue;
    }
    if (s || s.code() != xb::StatusCode::NotExclusive || tries >= 100) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

xb::Status openTableFile(const TableDef& def, xb::Table& table, const fs::path& dbf) {
  table.close();
  // A unit of work cut off by a crash is rolled back before anybody reads
  // its half-written rows.
  if (xb::Status s = recoverAbandonedUnits(dbf.parent_path()); !s) return s;
  const bool needsTags = !def.tags.empty() && !fileExists(indexPathOf(dbf));
  switch (def.use) {
    case OpenUse::Plain:
      if (xb::Status s = table.open(dbf, xb::OpenMode::Shared); !s) return s;
      table.setOrder(0);
      return xb::Status::ok();
    case OpenUse::Exclusive:
      if (xb::Status s = table.open(dbf, xb::OpenMode::Exclusive); !s) return s;
      // (An index file of another engine is dropped by the open.)
      if (!table.isReadOnly() && (needsTags || (!def.tags.empty() && !table.hasIndexFile()))) {
        if (xb::Status s = buildTags(def, table, dbf); !s) return s;
      }
      break;
    case OpenUse::Shared:
      if (xb::Status s = openSharedAfterTags(def, table, dbf); !s) return s;
      break;
  }
  table.setOrder(def.orderAfterOpen);
  return xb::Status::ok();
}

xb::Status openTable(const TableDef& def, xb::Table& table, const fs::path& folder) {
  return openTableFile(def, table, paths::resolve(folder, def.fileName));
}

namespace {

// Gives `from` the name `to` unless `to` exists; false (and errno EEXIST)
// when it does. A hard link, unlike a rename, never replaces.
bool linkNoReplace(const fs::path& from, const fs::path& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

xb::Status publishFailed(const fs::path& target) {
  return xb::Status::error(xb::StatusCode::IoError,
                           QStringLiteral("파일을 만들 수 없습니다: ") +
                               QString::fromStdString(target.filename().string()));
}

// Copies the template to `target` only when nobody has made it yet. Two PCs
// opening a new month at once both copy the template under names of their
// own; the first to link its copy into place wins and the other throws its
// copy away, so rows already added to the month are never replaced. The
// memo file goes into place before the table, so whoever sees the table sees
// its memo file too.
xb::Status copyTemplateOnce(xb::Table& table, const fs::path& templ, const fs::path& target) {
  static std::atomic<int> serial{0};
  const fs::path own = target.parent_path() /
                       ("~" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".DBF");
  const fs::path ownMemo = xb::siblingFile(own, "SMT");
  const fs::path targetMemo = xb::siblingFile(target, "SMT");
  if (xb::Status s = table.open(templ); !s) return s;
  xb::Status copied = table.copyFile(own);
  table.close();
  auto cleanUp = [&] {
    std::error_code ec;
    fs::remove(own, ec);
    fs::remove(ownMemo, ec);
  };
  if (!copied) {
    cleanUp();
    return copied;
  }
  if (fileExists(ownMemo) && !linkNoReplace(ownMemo, targetMemo) && errno == EEXIST) {
    // Another PC is putting its copy in place: wait for its table. A memo
    // file left alone by a PC that stopped half-way is taken over.
    for (int i = 0; i < 40 && !fileExists(target); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fileExists(target)) {
      std::error_code ec;
      fs::rename(ownMemo, targetMemo, ec);
    }
  }
  const bool placed = linkNoReplace(own, target) || errno == EEXIST;
  cleanUp();
  return placed ? xb::Status::ok() : publishFailed(target);
}

}  // namespace

xb::Status openFromTemplate(const TableDef& def, xb::Table& table, const fs::path& folder,
                            std::string_view templateName, std::string_view tableName) {
  table.close();
  const fs::path target = paths::resolve(folder, tableName);
  if (!fileExists(target)) {
    xb::Status s = copyTemplateOnce(table, paths::resolve(folder, templateName), target);
    if (!s) return s;
  }
  return openTableFile(def, table, target);
}

std::string memoToCarry(const xb::Table& oldTable, const std::string& field) {
  std::string text;
  (void)oldTable.readMemo(field, &text);
  return text;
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

xb::Status carry(const Carried& f, xb::Table& newTable, xb::Table& oldTable) {
  switch (f.newType) {
    case 'N':
      return f.decimals > 0 ? newTable.setDouble(f.name, oldTable.getDouble(f.name))
                            : newTable.setInt(f.name, oldTable.getInt(f.name));
    case 'L':
      return newTable.setBool(f.name, oldTable.getBool(f.name));
    case 'M':
      return newTable.setMemo(
          f.name, f.oldType == 'M' ? memoToCarry(oldTable, f.name) : oldTable.getTrimmed(f.name));
    default:
      return newTable.setString(
          f.name, f.oldType == 'M' ? memoToCarry(oldTable, f.name) : oldTable.getTrimmed(f.name));
  }
}

}  // namespace

namespace {

constexpr uint32_t kRowsPerReport = 4096;

}  // namespace

xb::Status copyTable(const TableDef& def, xb::Table& newTable, xb::Table& oldTable) {
  const CopyPlan& plan = def.copy;
  if (plan.startsEmpty) return xb::Status::ok();

  std::map<std::string, bool> gatePassed;
  std::map<std::string, std::string> gateOf;  // field -> its gate's test field
  for (const FieldGate& g : plan.gates) {
    gatePassed[g.testField] = oldTable.fieldType(g.testField) == g.type;
    if (g.fields.empty()) gateOf[g.testField] = g.testField;
    for (const std::string& f : g.fields) gateOf[f] = g.testField;
  }
  const std::set<std::string> skipped(plan.notCarried.begin(), plan.notCarried.end());

  bool memoLost = false;
  std::vector<Carried> carried;
  for (const xb::FieldDef& f : newTable.layout()) {
    const char oldType = oldTable.fieldType(f.name);
    if (f.type == 'M' && !plan.memoLossLabel.empty() && oldType != 'M') {
      memoLost = true;
      continue;
    }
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
  xb::BulkAppend rowsIn(newTable);
  auto carryRows = [&]() -> xb::Status {
    xb::Status moved = oldTable.goTop();
    for (; moved && !oldTable.eof(); moved = oldTable.skip(1)) {
      if (xb::Status s = rowsIn.stage(); !s) return s;
      for (const Carried& f : carried) {
        if (xb::Status c = carry(f, newTable, oldTable); !c) return c;
      }
      if (plan.derive) {
        if (xb::Status d = plan.derive(row); !d) return d;
      }
      if (xb::Status c = rowsIn.add(); !c) return c;
      // The gauge of a window that shows the copy keeps moving.
      if (++rows % kRowsPerReport == 0)
        xb::reportScanProgress(oldTable.recNo(), oldTable.recCount());
    }
    return moved;
  };
  // The rows carried before a failure stay, as when each was committed on
  // its own; the row it failed on is not among them.
  xb::Status carriedAll = carryRows();
  xb::Status kept = rowsIn.finish();
  if (!carriedAll) return carriedAll;
  if (!kept) return kept;
  if (memoLost && rows > 0) {
    ShowMemoLossNotice(plan.memoLossLabel + oldTable.path().filename().string() + ")",
                       copyFolderOf(oldTable.path()));
  }
  return xb::Status::ok();
}

}  // namespace data
