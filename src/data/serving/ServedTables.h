// How a PC opens the tables client/server mode serves (the caller-ID path's
// SLC, DRM and DRS, the desk's DRM, the customer quick search, the customer
// text-message window's DRS and DRM): through the table server while the run
// is in server mode, else with their open procedures in the data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

class AppContext;

namespace xb {
class ServerLink;
}

namespace data {

struct TableDef;

// The text every failure to open a table through the server shows.
extern const char kServerOpenError[];

// Opens the table file `dbf` of the data folder through `link`, closing what
// `table` held first, with the hourglass cursor while it opens; the server
// opens its own folder's file of that name, and path() answers `dbf` (so a
// unit of work finds the data folder as for a local table);
// the server runs the table's open procedure, so the table comes back in its
// usual order. A failure (no link, the server refuses or cannot be reached)
// leaves the table closed and answers a Status whose message is
// kServerOpenError, for the caller to show as it shows its other open
// failures; when the connection is gone (or went during the open) the
// message goes on to say so and that the program must be restarted.
xb::Status OpenServerTable(xb::Table& table, const std::shared_ptr<xb::ServerLink>& link,
                           const std::filesystem::path& dbf);

// Where a window opens the served tables: the data folder, and the server's
// connection while the run is in server mode. A folder alone converts to a
// source that opens every table locally.
struct TableSource {
  TableSource(std::filesystem::path folder, std::shared_ptr<xb::ServerLink> link = {},
              bool served = false);
  std::filesystem::path folder;
  std::shared_ptr<xb::ServerLink> link;
  bool served = false;

  // `def`'s table through OpenServerTable when served, else through its
  // open procedure in `folder`.
  xb::Status open(xb::Table& table, const TableDef& def) const;
};

// The source of this run: served while `app` is in server mode.
TableSource servedTablesOf(const AppContext& app);

}  // namespace data
