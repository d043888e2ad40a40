// Filling the customer card's template.
#include "customers/card/CardPrint.h"

#include "common/xModuleText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerEntry.h"
#include "customers/card/MemoLines.h"
#include "print/ReportTemplate.h"

namespace {

// Turns a customer's records and a template into numbered print lines. customerCardLines fills the
// card from the current DRM row, then adds the referred customers, the memo and the trips where
// there are some, and ends with the closing lines. rowsOf collects record numbers first and the
// sections then visit them one by one. The sections share the cursors in CardTables and move DRS
// and DRH, so the caller must have DRM on the customer and cannot count on the other two staying
// put.
std::string counter(int64_t value, const char* mask) {
  return MaskFormat(std::to_string(value), mask);
}

std::string anniversary(const xb::Table& drm, const char* field) {
  const std::string date = drm.getString(field);
  // A blank date becomes an empty string, so its blank stored form is not printed.
  return IsBlankDate(date) ? std::string() : date;
}

std::vector<TemplateValue> customerValues(CardTables& t) {
  const xb::Table& drm = t.drm;
  std::vector<TemplateValue> v = {
      {".SLM01", drm.getString("SLM01")}, {".SLM02", drm.getString("SLM02")},
      {".SLM04", drm.getString("SLM04")}, {".SLM05", TrimStr(drm.getString("SLM05"))},
      {".SLM07", drm.getString("SLM07")}, {".SLM12", drm.getString("SLM12")},
      {".SLM21", drm.getString("SLM21")}, {".SLM22", drm.getString("SLM22")},
      {".SLM23", drm.getString("SLM23")}, {".SLM27", drm.getString("SLM27")},
      {".DRM01", drm.getString("DRM01")}, {".DRM02", drm.getString("DRM02")},
      {".DRM05", drm.getString("DRM05")}};
  const std::string number = drm.getString("SLM05");
  // A blank number is never sought. Unless the seek succeeds and finds the row, the DRS cursor may
  // stand on a row of someone else.
  const bool stats = !TrimStr(number).empty() && seekStats(t.drs, number).isOk() && t.drs.found();
  auto stat = [&](const char* name, std::string value) {
    // The name is added even without statistics, with an empty value, so that its placeholder is
    // still filled. The value passed in was already read from the cursor and is dropped.
    v.push_back({name, stats ? std::move(value) : std::string()});
  };
  stat(".DRS01", TrimStr(t.drs.getString("DRS01")));
  stat(".DRS02", t.drs.getString("DRS02"));
  stat(".DRS03", TrimStr(counter(t.drs.getInt("DRS03"), "999,999")));
  stat(".DRS04", TrimStr(counter(t.drs.getInt("DRS04"), "999,999")));
  stat(".DRS05", TrimStr(counter(t.drs.getInt("DRS05"), "999,999")));
  stat(".DRS06", t.drs.getString("DRS06"));
  stat(".DRS07", TrimStr(counter(t.drs.getInt("DRS07"), "999,999")));
  stat(".DRS08", TrimStr(counter(t.drs.getInt("DRS08"), "99,999,999")));
  v.push_back({".SLM18", drm.getString("SLM18")});
  v.push_back({".SLM51", anniversary(drm, "SLM51")});
  v.push_back({".SLM52", anniversary(drm, "SLM52")});
  v.push_back({".SLM53", anniversary(drm, "SLM53")});
  return v;
}

// Record numbers of the rows of tag `tagName` whose `field` is `number`,
// in the tag's order.
std::vector<uint32_t> rowsOf(xb::Table& table, const char* tagName, const char* field,
                             const std::string& number) {
  std::vector<uint32_t> rows;
  // A scope left from earlier use would hide matching rows.
  table.clearScope();
  if (TrimStr(number).empty() || !table.setOrder(tagName)) return rows;
  // Equal keys lie together in the tag's order, so the walk ends at the first other value. The
  // comparison includes padding, so number must be in its stored form.
  for (xb::Status s = table.seek(number, true);
       s && !table.eof() && table.getString(field) == number; s = table.skip(1))
    rows.push_back(table.recNo());
  return rows;
}

// Right-aligned to four places: 7 gives "   7".
std::string seq(int n) { return PadLeft(std::to_string(n), 4, ' '); }

}  // namespace

std::vector<CardLine> customerCardLines(CardTables& t, const std::vector<std::string>& layout) {
  auto line = [&](int number) {
    // Template lines count from 1: line(1) is layout[0]. A number past the end gives an empty line
    // instead of reading outside the vector.
    return size_t(number - 1) < layout.size() ? layout[size_t(number - 1)] : std::string();
  };
  std::vector<CardLine> out;
  int row = 0;
  auto next = [&](std::string text) { out.push_back({++row, std::move(text)}); };
  const std::string number = t.drm.getString("SLM05");
  const std::string memo = t.drm.getMemo("SLM88");

  // Must come before rowsOf below, which moves the DRS cursor away from this customer's
  // statistics.
  const std::vector<TemplateValue> card = customerValues(t);
  for (int i = 1; i <= 29; ++i) next(FillTemplateLine(line(i), card));

  const std::vector<uint32_t> referred = rowsOf(t.drs, "DRS01", "DRS01", number);
  if (!referred.empty()) {
    row = 27;  // the section's heading stands over the card's last rows
    for (int i = 28; i <= 32; ++i) next(line(i));
    int n = 0;
    for (uint32_t recNo : referred) {
      // An unreachable row is skipped before n is raised, so the printed sequence has no gap.
      if (!t.drs.goTo(recNo).isOk()) continue;
      next(FillTemplateLine(line(35), {{".SEQ", seq(++n)},
                                       {".CSLM01", t.drs.getString("SLM01")},
                                       {".CSLM02", t.drs.getString("SLM02")},
                                       {".CSLM05", TrimStr(t.drs.getString("SLM05"))},
                                       {".CDRS03", counter(t.drs.getInt("DRS03"), "999,999")}}));
    }
  }
  // rowsOf may have left DRS ordered by DRS01; the number order is restored even when no one was
  // referred.
  t.drs.setOrder("SLM05");

  if (!TrimStr(memo).empty()) {
    next(line(34));
    // Each memo line gets its own row from the same template line, with its text cut to 76 bytes.
    for (const std::string& text : memoLines(memo))
      next(FillTemplateLine(line(37), {{".MEMO", LeftBytesMbcs(text, 76)}}));
  }

  const std::vector<uint32_t> trips = rowsOf(t.drh, "DRH01", "DRH01", number);
  if (!trips.empty()) {
    for (int i = 38; i <= 40; ++i) next(line(i));
    int n = 0;
    for (uint32_t recNo : trips) {
      if (!t.drh.goTo(recNo).isOk()) continue;
      next(FillTemplateLine(line(41), {{".SEQ", seq(++n)},
                                       {".H04", t.drh.getString("DRH04")},
                                       {".H05", t.drh.getString("DRH05")},
                                       {".H06", LeftBytesMbcs(t.drh.getString("DRH06"), 20)},
                                       {".H07", t.drh.getString("DRH07")},
                                       {".H08", LeftBytesMbcs(t.drh.getString("DRH08"), 20)}}));
    }
  }
  // The closing lines follow whichever section came last, taking the next free rows.
  next(line(42));
  next(line(43));
  return out;
}
