// The incoming-call look-up and its caller-ID log row.
#include "dispatch/callerid/IncomingCall.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "dispatch/callerid/CallerCard.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

namespace {

// The table's digit keys and how they are indexed: a tag per key field,
// named after it, holding every key at least `shortestIndexed` long (the
// customers' tags leave out keys of 5 digits or fewer).
struct DigitKeys {
  std::vector<const char*> fields;
  size_t shortestIndexed;
};

const DigitKeys kShopKeys{{"CID12", "CID27", "CID34", "CID27B", "CID34B", "CID27C", "CID34C"}, 1};
const DigitKeys kCustomerKeys{{"CID12", "CID27"}, 6};

// "F1 = "<number> " .or. F2 = ..." : each key must equal the whole number;
// the number is quoted safely whatever a box sent.
std::string wholeKeyCondition(const DigitKeys& keys, const std::string& number) {
  std::string literal = xb::quoteLiteral(number + " ");
  std::string condition;
  for (const char* field : keys.fields) {
    if (!condition.empty()) condition += " .or. ";
    condition += std::string(field) + " = " + literal;
  }
  return condition;
}

// The slow way, for tables whose tags cannot answer: the first row meeting
// the whole-key condition, walking the table under a filter.
xb::Status filterFirst(xb::Table& table, const DigitKeys& keys, const std::string& number,
                       bool* found) {
  xb::Status s = table.setFilter(wholeKeyCondition(keys, number));
  if (s) s = table.goTop();
  *found = s && !table.eof();
  xb::Status cleared = table.setFilter("");
  return s ? cleared : s;
}

// Lowers *lowest (0: nothing found yet) to the record number of each row
// whose `field` holds exactly `number`, seeking the field's tag. *answered
// false when the table has no such tag; a failed seek or step is answered.
xb::Status seekWholeKey(xb::Table& table, const char* field, const std::string& number,
                        uint32_t* lowest, bool* answered) {
  *answered = table.setOrder(field);
  if (!*answered) return xb::Status::ok();
  const int width = table.layout()[table.fieldIndex(field)].width;
  if (number.size() > size_t(width)) return xb::Status::ok();  // no key holds it
  std::string key = number;
  key.resize(width, ' ');  // the whole key: a longer number does not match
  xb::Status s = table.seek(key, false);
  // Equal keys stand together in the tag.
  for (; s && table.found() && !table.eof() && table.getString(field) == key; s = table.skip()) {
    if (*lowest == 0 || table.recNo() < *lowest) *lowest = table.recNo();
  }
  return s;
}

// Puts `table` on its first row, in natural order, whose digit keys hold the
// whole number; *found false when none does. A failed look-up (the table's
// server gone) is answered, never taken for an unknown caller. The order
// the table had is kept.
xb::Status findFirst(xb::Table& table, const DigitKeys& keys, const std::string& number,
                     bool* found) {
  *found = false;
  const int order = table.order();
  uint32_t lowest = 0;
  bool answered = number.size() >= keys.shortestIndexed;
  xb::Status s;
  for (const char* field : keys.fields) {
    if (!answered || !s) break;
    s = seekWholeKey(table, field, number, &lowest, &answered);
  }
  table.setOrder(order);
  if (!s) return s;
  if (!answered) return filterFirst(table, keys, number, found);
  if (lowest == 0) return s;
  s = table.goTo(lowest);
  *found = s.isOk();
  return s;
}

CustomerCallStats readAndCountStats(xb::Table& drs, const std::string& code,
                                    const IncomingCallContext& context, xb::Status* failed) {
  CustomerCallStats stats;
  *failed = drs.seek(code, false);
  if (!failed->isOk() || !drs.found()) return stats;
  stats.lastTrip = drs.getString("DRS06");
  stats.points = drs.getInt("DRS03");
  stats.amount = drs.getInt("DRS08");
  stats.trips = drs.getInt("DRS07");
  if (context.countCalls) {
    xb::RowEdit edit(drs);
    // The count another PC may have raised meanwhile, as the lock re-read it.
    if (edit.ok() && drs.setString("DRS06", context.operatingDate).isOk() &&
        drs.setInt("DRS07", drs.getInt("DRS07") + 1).isOk())
      (void)edit.commit();
  }
  return stats;
}

}  // namespace

QString lookupFailedText(const xb::Status& failure) {
  return QStringLiteral("발신자 조회 실패: ") + failure.message();
}

xb::Status CidTables::open(const data::TableSource& source) {
  xb::Status first;
  auto keep = [&first](xb::Status status) {
    if (first.isOk() && !status.isOk()) first = status;
    return status.isOk();
  };
  if (!SLC.isOpen() && keep(source.open(SLC, data::slcTable()))) SLC.setOrder(0);
  if (!DRM.isOpen() && keep(source.open(DRM, data::drmTable()))) DRM.setOrder(0);
  if (!DRS.isOpen() && keep(source.open(DRS, data::drsTable()))) DRS.setOrder("SLM05");
  if (!CIDLOG.isOpen()) keep(CIDLOGTableOpen(CIDLOG, source.folder));
  return first;
}

void CidTables::close() {
  SLC.close();
  DRM.close();
  DRS.close();
  CIDLOG.close();
}

bool CidTables::isOpen() const {
  return SLC.isOpen() && DRM.isOpen() && DRS.isOpen() && CIDLOG.isOpen();
}

IncomingCallResult logIncomingCall(CidTables& tables, const IncomingCallContext& context,
                                   std::string_view number) {
  IncomingCallResult result;
  size_t end = number.find_last_not_of(' ');
  if (end != std::string_view::npos) result.number = std::string(number.substr(0, end + 1));
  std::string departure;

  if (!result.number.empty()) {
    bool found = false;
    result.lookup = findFirst(tables.SLC, kShopKeys, result.number, &found);
    if (found) {
      result.dbName = "SLC";
      result.code = tables.SLC.getString("SLM05");
      result.card = shopCardText(tables.SLC);
    } else if (result.lookup &&
               (result.lookup = findFirst(tables.DRM, kCustomerKeys, result.number, &found)) &&
               found) {
      result.dbName = "DRM";
      result.code = tables.DRM.getString("SLM05");
      CustomerCallStats stats = readAndCountStats(tables.DRS, result.code, context, &result.lookup);
      result.card = customerCardText(tables.DRM, stats);
      departure = customerDepartureText(tables.DRM);
    }
  }

  xb::Table& log = tables.CIDLOG;
  xb::RowEdit edit = xb::RowEdit::append(log);
  result.status = edit.status();
  if (!edit.ok()) return result;
  xb::Status status = log.setString("DATE", context.operatingDate);
  auto set = [&status](xb::Status next) {
    if (status.isOk()) status = next;
  };
  set(log.setString("TIME", context.time));
  set(log.setString("COM", context.label));
  set(log.setString("TEL", result.number));
  if (result.number.empty()) {
    set(log.setBool("NULL", true));
    set(log.setString("STAT", cp949::fromUtf8Lossy("미표시")));
  } else if (!result.code.empty()) {
    set(log.setMemo("MEMO", result.card));
    set(log.setMemo("MEMO2", departure));
    set(log.setString("DBNAME", result.dbName));
    set(log.setString("CODE", result.code));
  } else if (!result.lookup) {
    // Not an unknown caller: the row says the look-up failed, and why.
    set(log.setMemo("MEMO", cp949::fromQStringLossy(lookupFailedText(result.lookup))));
  }
  // What could be set is kept: a row with the date, time and number is
  // worth more than no row.
  set(edit.commit());
  result.status = status;
  return result;
}
