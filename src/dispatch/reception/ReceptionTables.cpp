// Opening the reception tables, and the month attendance row look-up.
#include "dispatch/reception/ReceptionTables.h"

#include "common/xModuleText.h"
#include "data/tables/CodeTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"

// Opens and closes the reception cursors and places them by key for the saves. The look-ups follow
// one pattern: select an index order, pad the key to its fixed width, seek, and accept the
// position only when found() is true. They leave the chosen order and row on the shared cursor, so
// a caller that needs its earlier order must restore it, and one that gets true can read or update
// the current row at once.
xb::Status ReceptionTables::open(const data::TableSource& source) {
  folder = source.folder;
  if (xb::Status s = DRDTableOpen(drd, folder); !s) return s;
  if (xb::Status s = DRLTableOpen(drl, folder); !s) return s;
  if (xb::Status s = DRCTableOpen(drc, folder); !s) return s;
  if (xb::Status s = DRSTableOpen(drs, folder); !s) return s;
  if (xb::Status s = source.open(drm, data::drmTable()); !s) return s;
  if (xb::Status s = SLCTableOpen(slc, folder); !s) return s;
  if (xb::Status s = DRHTableOpen(drh, folder); !s) return s;
  return SLWITHTableOpen(slwith, folder);
}

void ReceptionTables::close() {
  for (xb::Table* table : {&drd, &drl, &drc, &drs, &drm, &slc, &drh, &slwith}) table->close();
}

std::filesystem::path monthTableOf(const std::filesystem::path& dataFolder, std::string_view date) {
  return dataFolder / "MONTH" / ("M" + SubStr(date, 1, 4) + SubStr(date, 6, 2) + ".DBF");
}

bool seekDriverMonthRow(xb::Table& month, std::string_view name) {
  const std::string trimmed = TrimStr(name);
  const int field = month.fieldIndex("DRMON02");
  if (trimmed.empty() || field < 0 || !month.setOrder("DRMON02")) return false;
  const std::string key = FitRight(trimmed, month.layout()[field].width, ' ');
  return month.seek(key, false).isOk() && month.found() && month.getString("DRMON02") == key;
}

std::string dayField(std::string_view date, char suffix) {
  return "D" + SubStr(date, 9, 2) + std::string(1, suffix);
}

bool seekNumberRow(xb::Table& cards, std::string_view number) {
  const std::string trimmed = TrimStr(number);
  // The key is right-aligned in 10 positions, so number 123 is sought as seven blanks and 123.
  return !trimmed.empty() && cards.setOrder("SLM05") &&
         cards.seek(PadLeft(trimmed, 10, ' '), false).isOk() && cards.found();
}

std::string routeName(std::string_view name) { return FitRight(TrimStr(name), 12, ' '); }

bool seekRoute(xb::Table& drc, std::string_view from, std::string_view to) {
  if (!drc.setOrder("DRC12")) return false;
  // Both names are padded to 12, so the joined key is 24 long and the border between them is
  // fixed. The second key swaps them for a fare stored the other way.
  const std::string a = routeName(from), b = routeName(to);
  for (const std::string& key : {a + b, b + a}) {
    if (drc.seek(key, false).isOk() && drc.found()) return true;
  }
  return false;
}
