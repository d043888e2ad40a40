// The maintenance tests' data folder; see MaintenanceFolder.h.
#include "MaintenanceFolder.h"

#include <gtest/gtest.h>

#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/LedgerTables.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace fixture {

namespace {

// A table of `layout` with `rows` rows: its first text field names the row,
// its memo fields hold a text as long as the row's number makes it.
void makeTable(const fs::path& dbf, const xb::Layout& layout, int rows) {
  // Several tables lie in subfolders such as COIN or MONTH that do not exist yet.
  fs::create_directories(dbf.parent_path());
  // In a helper like this a failed ASSERT ends only the helper; the caller carries on with the
  // failure recorded.
  ASSERT_TRUE(xb::createTable(dbf, layout, int(layout.size())));
  xb::Table t;
  ASSERT_TRUE(t.open(dbf));
  for (int i = 0; i < rows; ++i) {
    FieldValues fields;
    bool named = false;
    for (const xb::FieldDef& f : layout) {
      // Only the first text field at least 8 wide gets the name; other text fields are left out of
      // the row.
      if (f.type == 'C' && !named && f.width >= 8) {
        fields.push_back({f.name, cp("손님 ") + std::to_string(i)});
        named = true;
      } else if (f.type == 'M') {
        // The filler grows by 7 characters a row: none in row 0, 28 in row 4, so the memos differ
        // in length.
        fields.push_back({f.name, cp("메모 내용 ") + std::string(i * 7, 'x')});
      }
    }
    addRow(t, fields);
  }
}

// There is no memo field, so expectedBackupMembers() lists this table without an SMT file.
xb::Layout namesOnly() { return {{"NAME", 'C', 20, 0}}; }

// Two rows whose every field holds the row's number.
void addNumberedRows(xb::Table& t) {
  for (int64_t i = 1; i <= 2; ++i) {
    FieldValues fields;
    for (const xb::FieldDef& f : t.layout()) {
      // The number is passed as int64_t for numeric fields and as text for the others. A field of
      // a type not named here is left out of the row.
      if (f.type == 'N') fields.push_back({f.name, i});
      else if (f.type == 'L') fields.push_back({f.name, std::string("T")});
      else if (f.type == 'M') fields.push_back({f.name, cp("메모 ") + std::to_string(i)});
      else if (f.type == 'C') fields.push_back({f.name, std::to_string(i)});
    }
    addRow(t, fields);
  }
  // Closes the caller's table, so that buildFilledDataFolder() can use the same object for the
  // next one.
  t.close();
}

}  // namespace

// Fills the tables of the system check and then those outside that list: the postcodes and the
// dated coin, time and month tables. One table object serves for all, since addNumberedRows()
// closes it after each.
void buildFilledDataFolder(const fs::path& data) {
  ASSERT_TRUE(data::makeDefaultDataFolder(data));
  xb::Table t;
  for (const data::TableEntry& e : data::systemCheckTables()) {
    ASSERT_TRUE(e.open(t, data)) << e.fileText;
    addNumberedRows(t);
  }
  ASSERT_TRUE(POSTCODETableOpen(t, data));
  addNumberedRows(t);
  ASSERT_TRUE(SLCOINTableOpen(t, "202405", data));
  addNumberedRows(t);
  ASSERT_TRUE(SLTIMETableOpen(t, 2024, data));
  addNumberedRows(t);
  ASSERT_TRUE(MONTHTemplateCreate(data));
  ASSERT_TRUE(DRMONTableOpen(t, "202405", data));
  addNumberedRows(t);
}

std::vector<std::string> maintenanceTableNames() {
  // One entry can stand for a table and its memo file together. SLC is named although
  // buildMaintenanceFolder() creates no such table, and expectedBackupMembers() accordingly has
  // nothing for it.
  return {"DRM.DBF/SMT", "DRS.DBF", "SLC.DBF/SMT"};
}

// Any file added or dropped here has to be matched in expectedBackupMembers(), which lists by hand
// what a backup of this folder contains.
void buildMaintenanceFolder(const fs::path& folder) {
  makeTable(folder / "DRM.DBF", data::drmTable().layout, 5);
  makeTable(folder / "DRS.DBF", data::drsTable().layout, 3);
  makeTable(folder / "COIN/DB202405.DBF", data::slcoinTable().layout, 2);
  makeTable(folder / "TIME/SL2024.DBF", data::sltimeTable().layout, 2);
  makeTable(folder / "DATA/거래처명단2024년도.DBF", namesOnly(), 1);
  makeTable(folder / "MONTH/M202405.DBF", data::drmonTable().layout, 2);
  xb::Table month;
  // Opened exclusively to build the index tag; this produces the M202405.NSX found among the
  // expected members.
  ASSERT_TRUE(month.open(folder / "MONTH/M202405.DBF", xb::OpenMode::Exclusive));
  ASSERT_TRUE(month.indexTag({"M1", "DRMON02", "", false, false}));
  month.close();
  writeFile(folder / "MONTH/xCIDLOG20240515.DAT", "0101234567820240515");
  writeFile(folder / "MONTH/SCRATCH.BAK", "left out");
  writeFile(folder / "IMAGE/LOGO.BMP", std::string(3000, 'B'));
  writeFile(folder / "CIDLOG.DBF", "not registered for the backup");
}

// Only puts the paths together and creates nothing on disk; maintenanceFolders() is the variant
// that also fills the data folder.
AppFolders officeFolders(const fs::path& root) {
  AppFolders folders;
  folders.program = root / "prog";
  folders.programLog = root / "prog/LOG";
  folders.data = root / "data";
  folders.dataText = folders.data.string();
  folders.dataLog = root / "data/LOG";
  return folders;
}

AppFolders maintenanceFolders(const fs::path& root) {
  AppFolders folders = officeFolders(root);
  buildMaintenanceFolder(folders.data);
  return folders;
}

// DRS has no SMT entry because its layout gives it no memo file. SCRATCH.BAK and CIDLOG.DBF exist
// in the folder but are absent here, as a backup must leave them out.
std::vector<std::string> expectedBackupMembers() {
  return {"COIN/DB202405.DBF",
          "COIN/DB202405.SMT",
          "TIME/SL2024.DBF",
          "TIME/SL2024.SMT",
          "DATA/거래처명단2024년도.DBF",
          "MONTH/M202405.DBF",
          "MONTH/M202405.NSX",
          "MONTH/xCIDLOG20240515.DAT",
          "IMAGE/LOGO.BMP",
          "DRM.DBF",
          "DRM.SMT",
          "DRS.DBF"};
}

uint32_t physicalRows(const fs::path& dbf) {
  xb::Table t;
  EXPECT_TRUE(t.open(dbf));
  return t.recCount();
}

// Maps each file's path to its whole content, so two snapshots are equal only if every byte is.
// Directories get no entry, so an empty one goes unnoticed. Names in skip are relative to the
// folder, use forward slashes and apply to directories only.
std::map<std::string, std::string> snapshot(const fs::path& folder,
                                            const std::vector<std::string>& skip) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    std::string name = fs::relative(it->path(), folder).generic_string();
    if (it->is_directory() && std::find(skip.begin(), skip.end(), name) != skip.end()) {
      // Without this the continue would pass over only the directory itself, and its files would
      // still be visited.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out[name] = readFile(it->path());
  }
  return out;
}

// Takes the direct children whose names begin with OLD; rfind with position 0 compares only the
// start. The full path is the key, so it can be looked up with a copyFolder() value.
std::map<fs::path, std::map<std::string, std::string>> copyFolders(const fs::path& data) {
  std::map<fs::path, std::map<std::string, std::string>> out;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().rfind("OLD", 0) == 0)
      out[entry.path()] = snapshot(entry.path());
  return out;
}

void makeDriverCountTooWide(const fs::path& data) {
  const fs::path drs = data / "DRS.DBF";
  // The layout is copied out and the table closed by the inner scope before its files are removed,
  // since Windows does not delete a file that is normally held open.
  xb::Layout old;
  {
    xb::Table current;
    ASSERT_TRUE(current.open(drs));
    old = current.layout();
  }
  for (xb::FieldDef& f : old)
    if (f.name == "DRS03") f.width = 12;
  // Memo and index files go too, so the new table does not meet leftovers of the old one. Removing
  // a file that does not exist is no error here.
  for (const char* name : {"DRS.DBF", "DRS.SMT", "DRS.NSX"}) fs::remove(data / name);
  ASSERT_TRUE(xb::createTable(drs, old, int(old.size())));
  // The value has twelve digits and so fills the widened field completely.
  addRow(drs, {{"DRS03", int64_t(123456789012)}});
}

// Expects an earlier run to have left its copies. They are read before the rerun and again after
// it: the rerun must choose a folder not yet among them and leave each earlier one unchanged to
// the byte.
void expectRerunFinishesBesideEarlierCopies(const fs::path& data, const QDateTime& now) {
  auto copies = copyFolders(data);
  data::SilentProgress quiet;
  data::PreciseCheck rerun(data, data::systemCheckTables(), true, quiet);
  ASSERT_TRUE(rerun.run(now)) << rerun.failure().toStdString();
  EXPECT_EQ(copies.count(rerun.copyFolder()), 0u);
  for (const auto& [folder, files] : copies) EXPECT_EQ(snapshot(folder), files);
}

}  // namespace fixture
