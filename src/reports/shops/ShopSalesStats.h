// The rules of the per-shop sales statistics (month, quarter and half-year
// against the period before), apart from their window: what differs
// between the three members of the family, the period key and its filter,
// the period's total, the ten shops the chart shows and the titles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace reports {

// One member of the family. Texts are UTF-8 (they go to widgets only).
struct ShopSalesFamily {
  xb::Status (*open)(xb::Table& table, const std::filesystem::path& folder);
  const char* key;  // "PL210": settings "<key>YYYY"/"<key>MM", window position
  const char* caption;
  const char* periodLabel;  // "월", "분기", "반기"
  int periods;              // 12, 4, 2
  const char* status;       // "월간 매출 통계"
  const char* previous;     // "전월": order item, column and series titles
  const char* current;      // "당월"
  const char* shopCaption;
  int amountWidth;           // characters of the amount columns
  const char* totalSample;   // the total is right-aligned in its width
  bool sideList;             // the shop's stored periods beside the list
  const char* chartCaption;  // "월별 매출 통계"
  const char* chartPrefix;   // "업소(업체)별 " or "업소(업체) "
};
const ShopSalesFamily& monthFamily();
const ShopSalesFamily& quarterFamily();
const ShopSalesFamily& halfFamily();

// The order items' tags, item 1 to 5.
inline constexpr const char* kShopSalesOrders[] = {"PL02", "PL03", "PL04", "PL05", "PL06"};

// A saved or default period number held in 1..periods (a month number of
// May opens the quarter window at quarter 4).
int clampPeriod(int value, int periods);
// "YYYY" + the period in two digits: month 3 of 2007 is "200703".
std::string periodKey(int year, int period);
// The period as titles name it: "3월분", "2분기", "전반기" / "하반기". UTF-8.
std::string periodName(const ShopSalesFamily& family, int period);
std::string chartTitle(const ShopSalesFamily& family, int year, int period);
// kind 1 rising ("신장"), else falling ("하락").
std::string printTitle(const ShopSalesFamily& family, int year, int period, int kind);

// Filters `table` to the rows of period `key`. On failure the engine's
// refusal; the table then keeps its old filter.
xb::Status filterPeriod(xb::Table& table, const std::string& key);
// Sum of PL05 over the rows the filter leaves, in 64 bits. Leaves the
// table in its order on its first row.
xb::Status periodTotal(xb::Table& table, int64_t* total);

struct ShopSales {
  std::string name;  // trimmed PL03, CP949
  int64_t previous = 0, current = 0;
};
// The first `limit` rows in PL05 order (highest current sales first). The
// table's order and row are put back.
xb::Status topShops(xb::Table& table, size_t limit, std::vector<ShopSales>* out);

}  // namespace reports
