// The table registry of the maintenance windows.
#include "data/tables/TableRegistry.h"

#include "data/tables/BookTables.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"

namespace data {
namespace {

// Keeps one row per data table, tying its description to its open, create and copy procedures and
// two flags, and derives from those rows what the maintenance windows receive. registry() builds
// the rows on first use and completes their entries from the descriptions. The system check gets a
// list copied once and kept, while the delete-all and backup lists are filtered by flag into a new
// vector on each call. registeredTable() searches the same rows by file name, and tableFileOf()
// takes off the memo suffix that registry() adds.
struct Registered {
  // A reference, so the description must outlive the registry, as the function-local static behind
  // drdTable() does. Its address stays good however often the rows themselves are copied.
  const TableDef& def;
  TableEntry procedures;  // fileText filled from def
  // False only for SLWITH, which keeps that table out of deleteAllTables().
  bool deleteAll;
  // False only for CIDLOG and DRL, whose file texts backupTables() leaves out.
  bool backup;
};

// A table added here reaches the windows' lists at the position of its row, subject to the two
// flags. The four PL rows share one create and one copy procedure but have an open procedure each,
// so fileText and def are what tell their entries apart. CLOSEREC alone spells out the nullptr for
// def, because madeWhenNeeded comes after it in the entry.
const std::vector<Registered>& registry() {
  static const std::vector<Registered> all = [] {
    std::vector<Registered> r{
        {asdocTable(), {"", ASDOCTableOpen, ASDOCTableCreate, ASDOCTableCopy}, true, true},
        {asdoclstTable(), {"", ASDOCLSTTableOpen, ASDOCLSTTableCreate, ASDOCLSTTableCopy}, true,
         true},
        {slbankTable(), {"", SLBANKTableOpen, SLBANKTableCreate, SLBANKTableCopy}, true, true},
        {slcTable(), {"", SLCTableOpen, SLCTableCreate, SLCTableCopy}, true, true},
        {slcardTable(), {"", SLCARDTableOpen, SLCARDTableCreate, SLCARDTableCopy}, true, true},
        {slcmemTable(), {"", SLCMEMTableOpen, SLCMEMTableCreate, SLCMEMTableCopy}, true, true},
        {slcomTable(), {"", SLCOMTableOpen, SLCOMTableCreate, SLCOMTableCopy}, true, true},
        {sldTable(), {"", SLDTableOpen, SLDTableCreate, SLDTableCopy}, true, true},
        {sldmTable(), {"", SLDMTableOpen, SLDMTableCreate, SLDMTableCopy}, true, true},
        {sleventTable(), {"", SLEVENTTableOpen, SLEVENTTableCreate, SLEVENTTableCopy}, true,
         true},
        {slfamTable(), {"", SLFAMTableOpen, SLFAMTableCreate, SLFAMTableCopy}, true, true},
        {slfrontTable(), {"", SLFRONTTableOpen, SLFRONTTableCreate, SLFRONTTableCopy}, true,
         true},
        {slgTable(), {"", SLGTableOpen, SLGTableCreate, SLGTableCopy}, true, true},
        {sllTable(), {"", SLLTableOpen, SLLTableCreate, SLLTableCopy}, true, true},
        {sllentTable(), {"", SLLENTTableOpen, SLLENTTableCreate, SLLENTTableCopy}, true, true},
        {sllstTable(), {"", SLLSTTableOpen, SLLSTTableCreate, SLLSTTableCopy}, true, true},
        {slmTable(), {"", SLMTableOpen, SLMTableCreate, SLMTableCopy}, true, true},
        {slmsTable(), {"", SLMSTableOpen, SLMSTableCreate, SLMSTableCopy}, true, true},
        {slrasaTable(), {"", SLRASATableOpen, SLRASATableCreate, SLRASATableCopy}, true, true},
        {slwithTable(), {"", SLWITHTableOpen, SLWITHTableCreate, SLWITHTableCopy}, false, true},
        {drnTable(), {"", DRNTableOpen, DRNTableCreate, DRNTableCopy}, true, true},
        {drmTable(), {"", DRMTableOpen, DRMTableCreate, DRMTableCopy}, true, true},
        {drsTable(), {"", DRSTableOpen, DRSTableCreate, DRSTableCopy}, true, true},
        {drhTable(), {"", DRHTableOpen, DRHTableCreate, DRHTableCopy}, true, true},
        {closerecTable(),
         {"", CLOSERECTableOpen, CLOSERECTableCreate, CLOSERECTableCopy, nullptr, true},
         true,
         true},
        {drdTable(), {"", DRDTableOpen, DRDTableCreate, DRDTableCopy}, true, true},
        {drtTable(), {"", DRTTableOpen, DRTTableCreate, DRTTableCopy}, true, true},
        {drcTable(), {"", DRCTableOpen, DRCTableCreate, DRCTableCopy}, true, true},
        {draTable(), {"", DRATableOpen, DRATableCreate, DRATableCopy}, true, true},
        {plTable("PLMM.DBF"), {"", PLMMTableOpen, PLTableCreate, PLTableCopy}, true, true},
        {plTable("PLYQ.DBF"), {"", PLYQTableOpen, PLTableCreate, PLTableCopy}, true, true},
        {plTable("PLYH.DBF"), {"", PLYHTableOpen, PLTableCreate, PLTableCopy}, true, true},
        {plTable("PLYY.DBF"), {"", PLYYTableOpen, PLTableCreate, PLTableCopy}, true, true},
        {cidlogTable(), {"", CIDLOGTableOpen, CIDLOGTableCreate, CIDLOGTableCopy}, true, false},
        {drlTable(), {"", DRLTableOpen, DRLTableCreate, DRLTableCopy}, true, false},
    };
    // Must run before any list is derived, since those lists copy the entries or their texts as
    // they stand.
    for (Registered& e : r) {
      // DRD.DBF has the memo fields DRD21 and DRD25 and so becomes "DRD.DBF/SMT"; CLOSEREC.DBF has
      // none and keeps its plain name.
      e.procedures.fileText = e.def.fileName + (e.def.hasMemo() ? "/SMT" : "");
      e.procedures.def = &e.def;
    }
    return r;
  }();
  return all;
}

}  // namespace

// The list lives until the program ends, so callers may keep the reference or pointers to its
// entries.
const std::vector<TableEntry>& systemCheckTables() {
  static const std::vector<TableEntry> entries = [] {
    std::vector<TableEntry> out;
    for (const Registered& r : registry()) out.push_back(r.procedures);
    return out;
  }();
  return entries;
}

std::vector<TableEntry> deleteAllTables() {
  std::vector<TableEntry> out;
  for (const Registered& r : registry())
    if (r.deleteAll) out.push_back(r.procedures);
  return out;
}

std::vector<std::string> backupTables() {
  std::vector<std::string> out;
  for (const Registered& r : registry())
    if (r.backup) out.push_back(r.procedures.fileText);
  return out;
}

// Compares the whole name, so "drd.dbf" finds DRD.DBF, but a name with a folder or with "/SMT"
// matches no row. Pass a file text through tableFileOf() first.
const TableDef* registeredTable(const std::string& fileName) {
  const std::string wanted = cp949::upperAscii(fileName);
  for (const Registered& r : registry())
    if (cp949::upperAscii(r.def.fileName) == wanted) return &r.def;
  return nullptr;
}

// Cuts at the first slash and returns a text without one unchanged, so it takes the texts of
// tables with and without memos alike.
std::string tableFileOf(const std::string& fileText) {
  const auto slash = fileText.find('/');
  return slash == std::string::npos ? fileText : fileText.substr(0, slash);
}

}  // namespace data
