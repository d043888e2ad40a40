// The per-shop sales statistics' rules.
#include "reports/shops/ShopSalesStats.h"

#include "common/grids/CursorKeeper.h"
#include "data/tables/ShopSalesTables.h"
#include "platform/table/Table.h"

namespace reports {

// Built once on the first call and alive until the program ends, which the windows need because
// they keep only a reference to it. The values are matched to ShopSalesFamily's fields by
// position, so a field added or moved there must be added or moved in all three families. Only
// this family sets sideList.
const ShopSalesFamily& monthFamily() {
  static const ShopSalesFamily f{PLMMTableOpen,
                                 "PL210",
                                 "업소(업체)별 전월대비 매출통계",
                                 "월",
                                 12,
                                 "월간 매출 통계",
                                 "전월",
                                 "당월",
                                 "업소(업체)명",
                                 14,
                                 "9,999,999,999",
                                 true,
                                 "월별 매출 통계",
                                 "업소(업체)별 "};
  return f;
}

const ShopSalesFamily& quarterFamily() {
  static const ShopSalesFamily f{PLYQTableOpen,
                                 "PL220",
                                 "업소(업체)별 전분기대비 매출통계",
                                 "분기",
                                 4,
                                 "분기 매출 통계",
                                 "전분기",
                                 "당분기",
                                 "업체명",
                                 14,
                                 "9,999,999,999",
                                 false,
                                 "분기별 매출 통계",
                                 "업소(업체) "};
  return f;
}

// Amounts get one digit more than in the other two families: the column width is 15 instead of 14
// and the sample has 14 characters instead of 13. Change the two together, as the column and the
// total show sums of the same size.
const ShopSalesFamily& halfFamily() {
  static const ShopSalesFamily f{PLYHTableOpen,
                                 "PL230",
                                 "업소(업체)별 전반기대비 매출통계",
                                 "반기",
                                 2,
                                 "반기 매출 통계",
                                 "전반기",
                                 "당반기",
                                 "업체명",
                                 15,
                                 "99,999,999,999",
                                 false,
                                 "반기별 매출 통계",
                                 "업소(업체) "};
  return f;
}

// With two periods, a month number of 5 becomes 2 and 0 becomes 1.
int clampPeriod(int value, int periods) {
  if (value < 1) return 1;
  return value > periods ? periods : value;
}

// The zero padding gives every key of a four-digit year six characters, so keys compare as text in
// the order of time: "200709" comes before "200710".
std::string periodKey(int year, int period) {
  char key[16];
  std::snprintf(key, sizeof key, "%04d%.2d", year, period);
  return key;
}

// The wording is chosen by the number of periods; anything but 12 or 4 is named as a half-year,
// where 1 is the first half and any other number the second.
std::string periodName(const ShopSalesFamily& family, int period) {
  if (family.periods == 12) return std::to_string(period) + "월분";
  if (family.periods == 4) return std::to_string(period) + "분기";
  return period == 1 ? "전반기" : "하반기";
}

// Quarter 2 of 2007 gives "업소(업체) 2007년도 2분기 매출통계(상위 10)". The 10 is fixed text and has to agree
// with the limit fillChart passes to topShops.
std::string chartTitle(const ShopSalesFamily& family, int year, int period) {
  return std::string(family.chartPrefix) + std::to_string(year) + "년도 " +
         periodName(family, period) + " 매출통계(상위 10)";
}

std::string printTitle(const ShopSalesFamily& family, int year, int period, int kind) {
  return std::string("매출 ") + (kind == 1 ? "신장" : "하락") + " (" + std::to_string(year) +
         "년도 " + periodName(family, period) + ")";
}

// Both bounds are the same key, so the range holds exactly one period.
xb::Status filterPeriod(xb::Table& table, const std::string& key) {
  const std::string quoted = xb::quoteLiteral(key);
  return table.setFilter("(PL01 >= " + quoted + " .and. PL01 <= " + quoted + ")");
}

// On an early return *total holds the sum of the rows read so far, so a caller must not show it
// when the status is a failure.
xb::Status periodTotal(xb::Table& table, int64_t* total) {
  *total = 0;
  if (xb::Status s = table.goTop(); !s) return s;
  for (; !table.eof();) {
    *total += table.getInt("PL05");
    if (xb::Status s = table.skip(1); !s) return s;
  }
  return table.goTop();
}

xb::Status topShops(xb::Table& table, size_t limit, std::vector<ShopSales>* out) {
  out->clear();
  // Has to stand before setOrder so that it notes the order and row the caller had; its destructor
  // puts them back on the early returns as well.
  CursorKeeper keep(table);
  table.setOrder("PL05");
  if (xb::Status s = table.goTop(); !s) return s;
  // The period filter stays in force, so the ranking is within one period. Fewer rows than the
  // limit simply give a shorter list, and after an engine error the rows read until then stay in
  // it.
  for (; !table.eof() && out->size() < limit;) {
    out->push_back({table.getTrimmed("PL03"), table.getInt("PL04"), table.getInt("PL05")});
    if (xb::Status s = table.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace reports
