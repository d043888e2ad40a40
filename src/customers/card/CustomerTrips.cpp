// Walking the tags of one customer's trips and referrals.
#include "customers/card/CustomerTrips.h"

#include <algorithm>

#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

// Seeks `key` in tag `tagName` and adds every following row whose `field`,
// trimmed, equals `value`.
xb::Status walkEqual(xb::Table& t, const char* tagName, const std::string& key, const char* field,
                     const std::string& value, std::vector<uint32_t>* records) {
  if (!t.setOrder(tagName)) return xb::Status::ok();
  // A scope left from an earlier walk would hide rows from the seek.
  t.clearScope();
  if (xb::Status s = t.seek(key, true); !s) return s;
  // The seek can also stop at a longer or later key, so each row is tested before it is taken. The
  // first unequal one ends the walk, as equal keys stand together in the tag.
  while (!t.eof() && TrimStr(t.getString(field)) == value) {
    records->push_back(t.recNo());
    if (xb::Status s = t.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace

xb::Status collectTrips(xb::Table& drh, const std::string& number, const std::string& mobile,
                        const std::string& phone, std::vector<uint32_t>* records) {
  records->clear();
  if (xb::Status s = drh.setFilter(""); !s) return s;
  for (const std::string& tel : {mobile, phone}) {
    const std::string digits = DigitsOnly(tel);
    // "010-" leaves 3 digits and is skipped; "010-1" leaves 4 and is walked.
    if (digits.size() <= 3) continue;
    if (xb::Status s = walkEqual(drh, "CID12", digits, "CID12", digits, records); !s) return s;
  }
  if (!TrimStr(number).empty()) {
    if (xb::Status s = walkEqual(drh, "DRH01", number, "DRH01", TrimStr(number), records); !s)
      return s;
  }
  drh.setOrder("DRH01");
  // std::unique drops only neighbours, so the sort comes first. A trip found both by telephone and
  // by number is then listed once.
  std::sort(records->begin(), records->end());
  records->erase(std::unique(records->begin(), records->end()), records->end());
  return xb::Status::ok();
}

xb::Status collectReferrals(xb::Table& drs, const std::string& number,
                            std::vector<uint32_t>* records, int64_t* tripSum) {
  records->clear();
  *tripSum = 0;
  if (!TrimStr(number).empty()) {
    drs.setOrder("DRS01");
    drs.setScope(number, number);
    xb::Status s = drs.goTop();
    while (s && !drs.eof()) {
      records->push_back(drs.recNo());
      *tripSum += drs.getInt("DRS07");
      s = drs.skip(1);
    }
    // Cleared before the status test, so a failed walk leaves no scope behind either.
    drs.clearScope();
    if (!s) return s;
  }
  drs.setOrder("SLM05");
  return xb::Status::ok();
}
