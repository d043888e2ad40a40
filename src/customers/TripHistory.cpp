// The trip history windows' shared columns and cursor.
#include "customers/TripHistory.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "data/tables/TripTables.h"

namespace {

// Builds the grid columns of the trip windows from one field table and opens a trip cursor limited
// to one key. tripHistoryColumns chooses the field list and overrides for a kind of window, and
// pick turns them into columns in the listed order. openTripScope is independent of the columns
// and only prepares the cursor.
struct TripField {
  const char* field;
  const char* caption;
  int width;
  bool amount = false;
};

constexpr TripField kTripFields[] = {
    {"DRH41", "서비스", 4},    {"DRH04", "접수일자", 10},      {"DRH15", "시간", 5},
    {"DRH22", "회원번호", 10}, {"DRH02", "고객성명", 10},      {"DRH12", "휴대폰번호", 13},
    {"DRH07", "예약", 5},      {"DRH03", "차량번호", 12},      {"DRH06", "출발지", 12},
    {"DRH08", "도착지", 12},   {"DRH11", "운행요금", 9, true}, {"DRH24", "추가/대기", 9, true},
    {"DRH10", "드라이버", 10}, {"DRH14", "입금액", 9, true},   {"DRH16", "입금일자", 10},
    {"DRH13", "업소명", 14},   {"DRH23", "업소지급", 9, true}};

// A window's own caption or width for one of its fields (0: the usual width).
struct Override {
  const char* field;
  // Null keeps the usual caption.
  const char* caption;
  int width;
};

std::vector<TableColumn> pick(std::initializer_list<const char*> fields,
                              std::initializer_list<Override> overrides) {
  std::vector<TableColumn> columns;
  for (const char* name : fields) {
    // Each name must exist in kTripFields, because the search result is dereferenced at once. The
    // entry is copied, so an override never changes the shared table.
    TripField f =
        *std::find_if(std::begin(kTripFields), std::end(kTripFields),
                      [name](const TripField& t) { return std::string_view(t.field) == name; });
    for (const Override& o : overrides) {
      // The string_view makes this compare the text; two plain char pointers would compare
      // addresses.
      if (std::string_view(o.field) != name) continue;
      if (o.caption) f.caption = o.caption;
      if (o.width) f.width = o.width;
    }
    const QString caption = QString::fromUtf8(f.caption);
    columns.push_back(f.amount ? amountColumn(f.field, caption, f.width)
                               : TableColumn{f.field, caption, f.width});
  }
  return columns;
}

}  // namespace

std::vector<TableColumn> tripHistoryColumns(TripHistoryOf who) {
  switch (who) {
    case TripHistoryOf::Customer:
      // DRH10 keeps its caption but narrows from 10 to 8; DRH14 gets another caption and keeps its
      // width of 9.
      return pick({"DRH41", "DRH04", "DRH15", "DRH07", "DRH03", "DRH06", "DRH08", "DRH11", "DRH24",
                   "DRH10", "DRH14", "DRH16", "DRH13", "DRH23"},
                  {{"DRH10", nullptr, 8}, {"DRH14", "   입금액", 0}});
    case TripHistoryOf::Shop:
      return pick({"DRH04", "DRH15", "DRH22", "DRH02", "DRH12", "DRH07", "DRH03", "DRH06", "DRH08",
                   "DRH11", "DRH24", "DRH10", "DRH14", "DRH16", "DRH13", "DRH23"},
                  {});
    case TripHistoryOf::Driver:
      return pick({"DRH04", "DRH22", "DRH02", "DRH12", "DRH15", "DRH07", "DRH03", "DRH06", "DRH08",
                   "DRH11", "DRH24", "DRH10", "DRH14", "DRH16", "DRH13", "DRH23"},
                  {{"DRH15", "접수", 0}});
  }
  // Reached only by a value outside the enumerators, which gets no columns.
  return {};
}

xb::Status openTripScope(xb::Table& drh, const std::filesystem::path& folder, const char* tag,
                         const std::string& key, uint32_t* latest) {
  *latest = 0;
  if (xb::Status s = DRHTableOpen(drh, folder); !s) return s;
  drh.setOrder(tag);
  // Set after the order, as the key is matched against the active tag. Equal lower and upper
  // bounds leave just this key's trips.
  drh.setScope(key, key);
  (void)drh.goBottom();
  // Being at the end after goBottom means the key has no trips, so *latest stays 0. Otherwise it
  // is the last row in the tag's order.
  if (!drh.eof()) *latest = drh.recNo();
  return {};
}
