// Settings and filter texts of the multi-criteria customer selection.
#include "customers/selection/GuestScopeConditions.h"

#include <QStringLiteral>

#include "common/xModuleText.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"

namespace {

// Carries the selection's conditions between the settings file, the dialog and the table engine.
// loadGuestScope gives the values to show, normalizeGuestScope brings typed values into the form
// the filters compare, saveGuestScope writes them back, and buildScopeTexts joins the ticked ones
// into one filter for the statistics and one for the customers. All of them address a condition by
// its ScopeKey, whose number is also its index in kKeys and in the settings array.
constexpr const char* kSection = "DRGScope";

// The name is the tail of the INI keys: SLM05 is stored under CSLM05 (tick), FSLM05 (from) and
// TSLM05 (to). For DRS07 and DRS08 it also serves as the field name in the filter.
struct KeyInfo {
  const char* name;
  bool hasTo;
  const char* defaultFrom;
  const char* defaultTo;
};
// Must keep the order of ScopeKey; a row out of place would store one condition under another's
// name.
constexpr KeyInfo kKeys[kScopeKeyCount] = {
    {"SLM05", true, "", ""},        {"SLM07", true, "", ""},
    {"DRS06", true, "", ""},        {"DRS06X", true, "", ""},
    {"DRD06", false, "", ""},       {"DRD08", false, "", ""},
    {"DRH10", false, "", ""},       {"SLM51", true, "", ""},
    {"SLM22", false, "", ""},       {"SLM01", false, "", ""},
    {"SLM04", false, "", ""},       {"DRM05", true, "", ""},
    {"DRS07", true, "1", "999999"}, {"DRS08", true, "50000", "1000000"},
};

std::string q(const std::string& text) { return xb::quoteLiteral(text); }

// Both ends are included and compared as text. The clause has no brackets of its own, so callers
// add them before combining it with .NOT. or .or.
std::string between(const char* field, const ScopeCondition& c) {
  return std::string(field) + " >= " + q(c.from) + " .and. " + field + " <= " + q(c.to);
}

void join(std::string& text, const std::string& clause) {
  if (!text.empty()) text += " .and. ";
  text += clause;
}

}  // namespace

std::filesystem::path guestScopeIni(const std::filesystem::path& programLog) {
  return programLog / "DRSCOPE.INI";
}

GuestScopeSettings loadGuestScope(const std::filesystem::path& ini, const QDate& today) {
  const IniFile file(ini);
  GuestScopeSettings s;
  for (int i = 0; i < kScopeKeyCount; ++i) {
    const std::string name = kKeys[i].name;
    // Only an exact Y ticks a condition; a missing key or another value leaves it off.
    s.conditions[i].ticked = file.readString(kSection, "C" + name, "N") == "Y";
    s.conditions[i].from = file.readString(kSection, "F" + name, kKeys[i].defaultFrom);
    if (kKeys[i].hasTo)
      s.conditions[i].to = file.readString(kSection, "T" + name, kKeys[i].defaultTo);
  }
  const std::string yearStart = today.toString("yyyy.01.01").toStdString();
  const std::string day = today.toString("yyyy.MM.dd").toStdString();
  // Replaces the dates just read, so saved ones have no effect on the next opening.
  for (ScopeKey k : {ScopeKey::DRS06, ScopeKey::DRS06X}) s[k].from = yearStart, s[k].to = day;
  s[ScopeKey::SLM51].from = s[ScopeKey::SLM51].to = day;
  // Both conditions have just received the same dates; ticked together they would ask for trips
  // inside and outside one range, and no row could pass.
  if (s[ScopeKey::DRS06X].ticked) s[ScopeKey::DRS06].ticked = false;
  return s;
}

GuestScopeSettings normalizeGuestScope(GuestScopeSettings s) {
  for (ScopeKey k : {ScopeKey::DRD06, ScopeKey::DRD08, ScopeKey::DRH10, ScopeKey::SLM22,
                     ScopeKey::SLM01, ScopeKey::SLM04})
    s[k].from = TrimStr(s[k].from);
  // Numbers are compared as text, and right alignment makes that agree with their size: unpadded,
  // 99 would sort after 100. A blank field becomes ten spaces, not an empty text.
  for (std::string* n : {&s[ScopeKey::SLM05].from, &s[ScopeKey::SLM05].to})
    *n = PadLeft(TrimStr(*n), 10, ' ');
  // 1,000,000 becomes 1000000. Text without a digit becomes empty, which buildScopeTexts refuses
  // if the condition is ticked.
  for (ScopeKey k : {ScopeKey::DRS07, ScopeKey::DRS08}) {
    s[k].from = DigitsOnly(s[k].from);
    s[k].to = DigitsOnly(s[k].to);
  }
  return s;
}

bool saveGuestScope(const std::filesystem::path& ini, const GuestScopeSettings& s) {
  IniFile file(ini);
  for (int i = 0; i < kScopeKeyCount; ++i) {
    const std::string name = kKeys[i].name;
    const ScopeCondition& c = s.conditions[i];
    // The first failed write ends the run, so keys written before it may already hold new values.
    if (!file.writeString(kSection, "C" + name, c.ticked ? "Y" : "N")) return false;
    if (!file.writeString(kSection, "F" + name, c.from)) return false;
    if (kKeys[i].hasTo && !file.writeString(kSection, "T" + name, c.to)) return false;
  }
  return true;
}

xb::Status buildScopeTexts(const GuestScopeSettings& s, ScopeTexts* texts) {
  // Checked before anything is built: an empty bound would leave a comparison without its right
  // side. On this error *texts is not touched.
  for (ScopeKey k : {ScopeKey::DRS07, ScopeKey::DRS08}) {
    if (s[k].ticked && (s[k].from.empty() || s[k].to.empty()))
      return xb::Status::error(xb::StatusCode::InvalidArgument,
                               k == ScopeKey::DRS07
                                   ? QStringLiteral("거래횟수의 범위를 입력하세요.")
                                   : QStringLiteral("거래금액의 범위를 입력하세요."));
  }
  ScopeTexts t;
  auto on = [&](ScopeKey k) { return s[k].ticked; };
  if (on(ScopeKey::DRS06)) join(t.statistics, "(" + between("DRS06", s[ScopeKey::DRS06]) + ")");
  if (on(ScopeKey::DRS06X))
    join(t.statistics, "(.NOT. (" + between("DRS06", s[ScopeKey::DRS06X]) + "))");
  if (on(ScopeKey::DRH10)) join(t.statistics, "(DRH10 = " + q(s[ScopeKey::DRH10].from) + ")");
  for (ScopeKey k : {ScopeKey::DRS07, ScopeKey::DRS08}) {
    if (!on(k)) continue;
    const char* f = kKeys[int(k)].name;
    // The bounds go in without quotes, as numbers: the defaults of DRS07 give (DRS07 >= 1 .and.
    // DRS07 <= 999999). This depends on normalizeGuestScope having left nothing but digits.
    join(t.statistics,
         std::string("(") + f + " >= " + s[k].from + " .and. " + f + " <= " + s[k].to + ")");
  }
  if (on(ScopeKey::SLM05)) join(t.customers, "(" + between("SLM05", s[ScopeKey::SLM05]) + ")");
  if (on(ScopeKey::SLM07)) join(t.customers, "(" + between("SLM07", s[ScopeKey::SLM07]) + ")");
  if (on(ScopeKey::DRD06)) join(t.customers, "(DRD06 = " + q(s[ScopeKey::DRD06].from) + ")");
  if (on(ScopeKey::DRD08)) join(t.customers, "(DRD08 = " + q(s[ScopeKey::DRD08].from) + ")");
  if (on(ScopeKey::SLM51)) {
    const ScopeCondition& c = s[ScopeKey::SLM51];
    // One range is tried on three fields, and a hit in one of them is enough. The outer brackets
    // keep the .or. from mixing with the .and. that join adds.
    join(t.customers, "((" + between("SLM51", c) + ") .or. (" + between("SLM52", c) + ") .or. (" +
                          between("SLM53", c) + "))");
  }
  // In xBase, $ is true when the left text occurs inside the right one, so the typed part may
  // stand anywhere in the address.
  if (on(ScopeKey::SLM22)) join(t.customers, "(" + q(s[ScopeKey::SLM22].from) + " $ SLM22)");
  if (on(ScopeKey::SLM01)) join(t.customers, "(SLM01 = " + q(s[ScopeKey::SLM01].from) + ")");
  if (on(ScopeKey::SLM04)) join(t.customers, "(SLM04 = " + q(s[ScopeKey::SLM04].from) + ")");
  if (on(ScopeKey::DRM05)) join(t.customers, "(" + between("DRM05", s[ScopeKey::DRM05]) + ")");
  *texts = std::move(t);
  return xb::Status::ok();
}
