// Opening and closing the shop card's cursors.
#include "customers/shops/ShopTables.h"

#include "data/units/ChangeLog.h"
#include "data/tables/ShopTables.h"

// Opens the change log, then the shops. Any failure closes both, so isOpen can look at slc alone.
xb::Status ShopTables::open(const std::filesystem::path& dataFolder) {
  folder = dataFolder;
  xb::Status s = SLEVENTTableOpen(slevent, folder);
  if (s) s = SLCTableOpen(slc, folder);
  if (!s) close();
  return s;
}

void ShopTables::close() {
  slc.close();
  slevent.close();
}
