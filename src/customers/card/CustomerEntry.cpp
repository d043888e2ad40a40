// Reading the card's fields from the customer and statistics rows.
#include "customers/card/CustomerEntry.h"

#include "common/RowFields.h"
#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

// Reads a card from its two tables. readCustomer walks the list below to copy the texts of a DRM
// row, then adds the mail parts and the memo; readStats takes referrer and counters from the DRS
// row on which seekStats has placed the cursor. The third value of an entry says whether its text
// is trimmed when read.
const CustomerField kFields[] = {
    {"SLM05", &CustomerEntry::number, false},   {"SLM07", &CustomerEntry::regDate, false},
    {"SLM04", &CustomerEntry::klass, true},     {"SLM01", &CustomerEntry::name, true},
    {"SLM02", &CustomerEntry::vehicle, true},   {"DRM05", &CustomerEntry::member, true},
    {"SLM12", &CustomerEntry::mobile, false},   {"SLM27", &CustomerEntry::phone, false},
    {"SLM22", &CustomerEntry::addr1, true},     {"SLM23", &CustomerEntry::addr2, true},
    {"SLM21", &CustomerEntry::postcode, false}, {nullptr, &CustomerEntry::mailUser, true},
    {nullptr, &CustomerEntry::mailSite, true},  {"SLM51", &CustomerEntry::anniv1, false},
    {"SLM52", &CustomerEntry::anniv2, false},   {"SLM53", &CustomerEntry::anniv3, false},
    {"DRD06", &CustomerEntry::origin, true},    {"DRM01", &CustomerEntry::originNote, true},
    {"DRD08", &CustomerEntry::dest, true},      {"DRM02", &CustomerEntry::destNote, true},
};

}  // namespace

std::span<const CustomerField> customerFields() { return kFields; }

void SplitMailAddress(const std::string& stored, std::string* user, std::string* site) {
  const std::string text = TrimStr(stored);
  // "a@b@c" gives "a" and "b@c"; " ab " gives "ab" and an empty site.
  const size_t at = text.find('@');
  *user = at == std::string::npos ? text : text.substr(0, at);
  *site = at == std::string::npos ? std::string() : text.substr(at + 1);
}

CustomerEntry readCustomer(const xb::Table& drm) {
  CustomerEntry e;
  for (const CustomerField& f : customerFields()) {
    // The mail parts have no field of their own; SplitMailAddress fills them after the loop.
    if (!f.field) continue;
    // The number keeps its leading blanks, because draw() passes it on as a seek key in stored
    // form.
    e.*f.member = f.trimmed ? TrimStr(drm.getString(f.field)) : drm.getString(f.field);
  }
  SplitMailAddress(drm.getString("SLM18"), &e.mailUser, &e.mailSite);
  e.memo = drm.getMemo("SLM88");
  return e;
}

CustomerStats readStats(const xb::Table& drs) {
  CustomerStats s;
  // Fields and targets pair up by position, so both lists must change together.
  readTexts(drs, {"DRS01", "DRS06"}, {&s.referrerNo, &s.lastTrip});
  s.referrerName = drs.getTrimmed("DRS02");
  readNumbers(drs, {"DRS03", "DRS04", "DRS05", "DRS07", "DRS08"},
              {&s.points, &s.referrals, &s.total, &s.trips, &s.amount});
  return s;
}

xb::Status seekStats(xb::Table& drs, const std::string& number) {
  // Inside a leftover scope, a customer outside it would look like one without statistics.
  drs.clearScope();
  drs.setOrder("SLM05");
  // An ok status does not mean a hit: callers must also ask found() before reading the row.
  return drs.seek(number, false);
}
