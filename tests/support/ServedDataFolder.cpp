// The routed open procedure.
#include "ServedDataFolder.h"

#include "data/tables/TableProcedures.h"

// Opens a table through data::openTable when its route is local, otherwise over this process's
// link, passing on any error from connecting.
xb::Status openTable(TableRoutes& routes, const data::TableDef& def, xb::Table& table,
                     const std::filesystem::path& folder) {
  if (!routes.served(folder / def.fileName)) return data::openTable(def, table, folder);
  std::shared_ptr<xb::ServerLink> link;
  if (xb::Status s = routes.link(&link); !s) return s;
  return table.openServed(link, folder / def.fileName);
}
