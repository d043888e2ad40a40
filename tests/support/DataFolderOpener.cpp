// The data folder's opener for the table server.
#include "DataFolderOpener.h"

#include "data/tables/TableProcedures.h"
#include "data/tables/TableRegistry.h"

// Captures the describer by value, so the opener can outlive this call, and looks a file up by
// name without its folder; mode counts only for undescribed files.
xb::ServedTableOpener dataFolderOpener(TableDescriber describe) {
  return [describe](xb::Table& table, const std::filesystem::path& dbf, xb::OpenMode mode) {
    const data::TableDef* def = describe(dbf.filename().string());
    return def ? data::openTableFile(*def, table, dbf) : table.open(dbf, mode);
  };
}

xb::ServedTableOpener dataFolderOpener() { return dataFolderOpener(data::registeredTable); }
