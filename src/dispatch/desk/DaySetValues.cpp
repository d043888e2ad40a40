// Moving the reception settings between DRTYPE.INI and the window.
#include "dispatch/desk/DaySetValues.h"

#include <utility>
#include <vector>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// Translates between the settings window's values and the text keys of one INI section. Reading
// gives each value a default for a missing key and brings unknown radio codes back into range;
// writing first applies the rules between controls, then builds the whole key list and stores it
// in list order. The two deposit mappings are inverses of each other and have to change together,
// as do flag() with yn().
const char* const kSet = "SET";

// Only an exact "Y" is on. Any other stored text, "1" included, reads as off even where the
// default is on.
bool flag(const IniFile& ini, const char* key, bool def) {
  return ini.readString(kSet, key, def ? "Y" : "N") == "Y";
}
// For the keys stored as "1" and "0": a number other than zero is on. flag() would read their "1"
// as off, so the two helpers are not interchangeable.
bool switchOn(const IniFile& ini, const char* key, bool def) {
  return StrToIntLoose(ini.readString(kSet, key, def ? "1" : "0")) != 0;
}
const char* yn(bool on) { return on ? "Y" : "N"; }

// Inverse of depositRuleOfRadio(): "3" gives radio 2 and "2" gives radio 3; an unknown text falls
// back to radio 1.
int depositRadioOf(const std::string& type) {
  if (type == "3") return 2;
  if (type == "2") return 3;
  if (type == "4") return 4;
  return 1;
}

}  // namespace

const char* depositRuleOfRadio(int radio) {
  static const char* const kRuleOfRadio[] = {"1", "3", "2", "4"};
  // Radio 2 takes index 1 and so stores "3". A number outside 1..4, such as -1, stores "1" instead
  // of reading past the table.
  return kRuleOfRadio[radio >= 1 && radio <= 4 ? radio - 1 : 0];
}

DaySetValues readDaySetValues(const IniFile& ini) {
  DaySetValues v;
  const std::string points = ini.readString(kSet, "DRS_POINTTYPE", "1");
  // Any text but "2" or "3" selects radio 1.
  v.pointRadio = points == "2" ? 2 : points == "3" ? 3 : 1;
  v.countPoints = ini.readString(kSet, "DRS_COUNTPT", "1");
  v.ratioPoints = ini.readString(kSet, "DRS_RATIOPT", "5");
  v.wonPerPoint = ini.readString(kSet, "DRS_USERPT", "0");
  v.referrerWonPerPoint = ini.readString(kSet, "DRS_CHUNPT", "0");
  v.referrerPoints = flag(ini, "DRS_CHUNOK", false);
  v.roundFare = flag(ini, "DRS_SASAOK", false);
  v.noShopPoints = flag(ini, "DRS_NOPNT", false);
  v.thousands = flag(ini, "DRS_COST1K", true);
  v.overwriteRouteFare = flag(ini, "DRS_AUTODRC", false);
  v.driverDayTotals = flag(ini, "DRS_AUTODRN", false);
  v.allListShowsCancels = flag(ini, "DRS_AUTODEL", false);
  v.hideCounts = flag(ini, "DRS_DISPCNT", false);
  v.boldGrid = flag(ini, "DRS_DISPFONT", false);
  v.op = flag(ini, "DRS_OP", true);
  // The default is converted because operatorName holds CP949, while the literal in the source is
  // UTF-8.
  v.operatorName = ini.readString(kSet, "DRS_OPNAME", cp949::fromUtf8Lossy("접수자"));
  v.autoCid = flag(ini, "DRS_AUTOCID", true);
  v.autoDrive = switchOn(ini, "DRS_AUTODRIVE", true);
  v.callInc = switchOn(ini, "DRS_CALLINC", false);
  v.notice = flag(ini, "DRS_BEFTIMEOK", false);
  v.noticeMinutes = ini.readString(kSet, "DRS_BEFTIMENN", "30");
  v.depositRadio = depositRadioOf(ini.readString(kSet, "DRS_D14TYPE", "1"));
  v.depositPercent = ini.readString(kSet, "DRS_D14VAL", "10");
  v.truncateDeposit = flag(ini, "DRS_AUTOTRUNC", false);
  v.stampDepositDate = flag(ini, "DRS_AUTOCOSTIN", true);
  v.smsRadio = ini.readString(kSet, "DRS_SMSTYPE", "1") == "2" ? 2 : 1;
  v.messageCustomer = flag(ini, "DRS_AUTODRM1", true);
  // Needs messageCustomer from the line before: a stored "Y" for the points still shows as off
  // when the message is off.
  v.quotePoints = v.messageCustomer && flag(ini, "DRS_DRMPNT", false);
  v.driverTripCount = flag(ini, "DRS_SMSCNT", false);
  return v;
}

// Takes the values by copy, so the corrections below reach the file but not the caller's own set.
bool writeDaySetValues(IniFile& ini, DaySetValues v) {
  // With "0" minutes the switch is stored as "N", while the minutes text itself is still written
  // as it stands.
  if (StrToIntLoose(v.noticeMinutes) == 0) v.notice = false;
  if (!v.messageCustomer) v.quotePoints = false;
  // The order of this list is the order of writing. Radio numbers are checked here once more, and
  // the deposit percent passes through a number, unlike the point texts, which are stored as
  // typed.
  const std::vector<std::pair<const char*, std::string>> keys = {
      {"DRS_POINTTYPE", std::to_string(v.pointRadio >= 1 && v.pointRadio <= 3 ? v.pointRadio : 1)},
      {"DRS_USERPT", v.wonPerPoint},
      {"DRS_RATIOPT", v.ratioPoints},
      {"DRS_COUNTPT", v.countPoints},
      {"DRS_CHUNOK", yn(v.referrerPoints)},
      {"DRS_CHUNPT", v.referrerWonPerPoint},
      {"DRS_SASAOK", yn(v.roundFare)},
      {"DRS_COST1K", yn(v.thousands)},
      {"DRS_D14TYPE", depositRuleOfRadio(v.depositRadio)},
      {"DRS_D14VAL", std::to_string(StrToIntLoose(v.depositPercent))},
      {"DRS_AUTODRC", yn(v.overwriteRouteFare)},
      {"DRS_BEFTIMEOK", yn(v.notice)},
      {"DRS_BEFTIMENN", v.noticeMinutes},
      {"DRS_AUTOTRUNC", yn(v.truncateDeposit)},
      {"DRS_AUTOCOSTIN", yn(v.stampDepositDate)},
      {"DRS_AUTODRN", yn(v.driverDayTotals)},
      {"DRS_OP", yn(v.op)},
      {"DRS_OPNAME", TrimStr(v.operatorName)},
      {"DRS_AUTODRM1", yn(v.messageCustomer)},
      {"DRS_DRMPNT", yn(v.quotePoints)},
      {"DRS_AUTODEL", yn(v.allListShowsCancels)},
      {"DRS_DISPCNT", yn(v.hideCounts)},
      {"DRS_SMSCNT", yn(v.driverTripCount)},
      {"DRS_SMSTYPE", v.smsRadio == 2 ? "2" : "1"},
      {"DRS_DISPFONT", yn(v.boldGrid)},
      {"DRS_AUTOCID", yn(v.autoCid)},
      {"DRS_NOPNT", yn(v.noShopPoints)},
      {"DRS_AUTODRIVE", v.autoDrive ? "1" : "0"},
      {"DRS_CALLINC", v.callInc ? "1" : "0"}};
  for (const auto& [key, value] : keys) {
    // Stops at the first key that fails; keys written before it are not put back here.
    if (!ini.writeString(kSet, key, value)) return false;
  }
  return true;
}
