// Layouts and tags of the shop sales tables and the caller-ID log.
#include "data/tables/ShopSalesTables.h"

#include <map>

#include "data/tables/TableProcedures.h"

namespace data {

// Describes the four shop sales tables and the caller-ID log, and binds their named procedures to
// the generic ones. The sales descriptions differ only in file name, so each is built on first
// request and kept in a map for the life of the program. Each open procedure asks for its own
// file's description, while the creator and copier share one.
const TableDef& plTable(const std::string& fileName) {
  static std::map<std::string, TableDef> defs;
  auto it = defs.find(fileName);
  if (it == defs.end()) {
    // The amount tags run from the largest amount down by their key.
    TableDef def{fileName,
                 {C("PL01", 6), C("PL02", 10), C("PL03", 20), N("PL04", 10), N("PL05", 10),
                  N("PL06", 10), N("PL07", 4)},
                 10,
                 {tag("PL01"), tag("PL02", "PL02+PL01"), tag("PL03"),
                  tag("PL04", "DESCEND(Str(PL04))"), tag("PL05", "DESCEND(Str(PL05))"),
                  tag("PL06", "DESCEND(Str(PL06))")},
                 1,
                 OpenUse::Shared,
                 {}};
    // A std::map doesn't move its entries on insertion, so references handed out earlier stay
    // valid when another file's description is added.
    it = defs.emplace(fileName, std::move(def)).first;
  }
  return it->second;
}

const TableDef& cidlogTable() {
  // The closing true is startsEmpty, so copyTable returns before it reads an old row. With no tags
  // and OpenUse::Plain, order 0 is the one that fits.
  static const TableDef def{"CIDLOG.DBF",
                            {C("DATE", 10), C("TIME", 8), C("COM", 5), C("TEL", 14), L("NULL"),
                             M("MEMO"), C("STAT", 8), C("OPNAME", 10), C("DBNAME", 8),
                             C("CODE", 10), M("MEMO2")},
                            15,
                            {},
                            0,
                            OpenUse::Plain,
                            {{}, {}, {}, {}, true}};
  return def;
}

}  // namespace data

using namespace data;

xb::Status PLTableCreate(const std::filesystem::path& dbf) {
  // createTable takes only layout and capacity from the description. The path names the file, so
  // PLMM's description serves all four.
  return createTable(plTable("PLMM.DBF"), dbf);
}
xb::Status PLTableCopy(xb::Table& n, xb::Table& o) { return copyTable(plTable("PLMM.DBF"), n, o); }
xb::Status PLMMTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(plTable("PLMM.DBF"), t, folder);
}
xb::Status PLYQTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(plTable("PLYQ.DBF"), t, folder);
}
xb::Status PLYHTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(plTable("PLYH.DBF"), t, folder);
}
xb::Status PLYYTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(plTable("PLYY.DBF"), t, folder);
}

DATA_TABLE_PROCEDURES_OVER(CIDLOG, cidlogTable)
