// The server's table opener; see FolderTableOpener.h.
#include "data/serving/FolderTableOpener.h"

#include "data/tables/TableProcedures.h"
#include "data/tables/TableRegistry.h"

namespace data {

// Looks the requested file's name up in the table registry: an unregistered file opens plainly in
// the caller's mode, a registered one through openTableFile, whose mode comes from the definition.
xb::ServedTableOpener folderTableOpener() {
  return [](xb::Table& table, const std::filesystem::path& dbf, xb::OpenMode mode) {
    const TableDef* def = registeredTable(dbf.filename().string());
    if (!def) return table.open(dbf, mode);
    if (mode == xb::OpenMode::Shared || def->use == OpenUse::Exclusive)
      return openTableFile(*def, table, dbf);
    // The registry's definition stays untouched: exclusive use is set on a copy.
    TableDef exclusive = *def;
    exclusive.use = OpenUse::Exclusive;
    return openTableFile(exclusive, table, dbf);
  };
}

}  // namespace data
