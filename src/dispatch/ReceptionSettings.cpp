// Reading the desk's copy of the reception settings.
#include "dispatch/ReceptionSettings.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// Fills one settings struct from the SET section of the ini file. Each key is read with its own
// default and goes through one of three small readers, for Y/N flags, numbers and 1/0 switches, or
// is taken as plain text. Two settings depend on another one: the operator's name and the points
// quoted to the customer count only while their governing flag is on.
const char* const kSet = "SET";

// Only an exact "Y" is on. Any other stored text reads as off, even for a key whose default is on.
bool flag(const IniFile& ini, const char* key, bool def) {
  return ini.readString(kSet, key, def ? "Y" : "N") == "Y";
}

// The default is text because it takes the same way through StrToIntLoose as a stored value.
int number(const IniFile& ini, const char* key, const char* def) {
  return StrToIntLoose(ini.readString(kSet, key, def));
}

// DRS_AUTODRIVE and DRS_CALLINC are stored "1"/"0": any number but 0 is on.
bool switchOn(const IniFile& ini, const char* key, bool def) {
  return StrToIntLoose(ini.readString(kSet, key, def ? "1" : "0")) != 0;
}

}  // namespace

ReceptionSettings LoadReceptionSettings(const IniFile& ini) {
  ReceptionSettings s;
  s.pointType = ini.readString(kSet, "DRS_POINTTYPE", "1");
  s.countPoints = number(ini, "DRS_COUNTPT", "1");
  s.ratioPoints = number(ini, "DRS_RATIOPT", "5");
  s.wonPerPoint = number(ini, "DRS_USERPT", "0");
  s.referrerPoints = flag(ini, "DRS_CHUNOK", false);
  s.referrerWonPerPoint = number(ini, "DRS_CHUNPT", "0");
  s.roundFare = flag(ini, "DRS_SASAOK", false);
  s.noShopPoints = flag(ini, "DRS_NOPNT", false);
  s.thousands = flag(ini, "DRS_COST1K", true);
  s.overwriteRouteFare = flag(ini, "DRS_AUTODRC", false);
  s.driverDayTotals = flag(ini, "DRS_AUTODRN", false);
  s.allListShowsCancels = flag(ini, "DRS_AUTODEL", false);
  s.hideCounts = flag(ini, "DRS_DISPCNT", false);
  s.boldGrid = flag(ini, "DRS_DISPFONT", false);
  // With DRS_OP off the name stays empty, whatever DRS_OPNAME holds.
  s.operatorName = flag(ini, "DRS_OP", true)
                       ? ini.readString(kSet, "DRS_OPNAME", cp949::fromUtf8Lossy("접수자"))
                       : std::string();
  s.autoDrive = switchOn(ini, "DRS_AUTODRIVE", true);
  s.notice = flag(ini, "DRS_BEFTIMEOK", false);
  s.noticeMinutes = number(ini, "DRS_BEFTIMENN", "30");
  s.depositType = ini.readString(kSet, "DRS_D14TYPE", "1");
  s.depositPercent = number(ini, "DRS_D14VAL", "10");
  s.truncateDeposit = flag(ini, "DRS_AUTOTRUNC", false);
  s.stampDepositDate = flag(ini, "DRS_AUTOCOSTIN", true);
  s.smsType = ini.readString(kSet, "DRS_SMSTYPE", "1");
  s.messageCustomer = flag(ini, "DRS_AUTODRM1", true);
  // Reads s.messageCustomer, so it has to come after the line that sets it. A "Y" in DRS_DRMPNT
  // has no effect while DRS_AUTODRM1 is "N".
  s.quotePoints = s.messageCustomer && flag(ini, "DRS_DRMPNT", false);
  s.driverTripCount = flag(ini, "DRS_SMSCNT", false);
  return s;
}
