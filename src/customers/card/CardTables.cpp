// Opening and closing the card's four cursors.
#include "customers/card/CardTables.h"

#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"

// Opens the change log first, then customers, statistics and trips, each only while the status is
// still good.
xb::Status CardTables::open(const std::filesystem::path& dataFolder) {
  folder = dataFolder;
  xb::Status s = SLEVENTTableOpen(slevent, folder);
  if (s) s = DRMTableOpen(drm, folder);
  if (s) s = DRSTableOpen(drs, folder);
  if (s) s = DRHTableOpen(drh, folder);
  // Also covers a partial opening: when drs fails, slevent and drm are open already.
  if (!s) close();
  return s;
}

void CardTables::close() {
  drh.close();
  drs.close();
  drm.close();
  slevent.close();
}
