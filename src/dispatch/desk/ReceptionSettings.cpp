// Reading the desk's copy of the reception settings, through the same
// reader the settings window shows, so keys and defaults live in one place.
#include "dispatch/desk/ReceptionSettings.h"

#include "common/xModuleText.h"
#include "dispatch/desk/DaySetValues.h"
#include "platform/IniFile.h"

// Copies the values the settings window's reader returns into the form the operations use. Every
// member of ReceptionSettings is assigned here, so the struct's own initial values do not survive
// a load, and a new setting needs its line here too. Number texts become integers, while the point
// and message radios become digit texts, 2 giving "2".
ReceptionSettings LoadReceptionSettings(const IniFile& ini) {
  const DaySetValues v = readDaySetValues(ini);
  ReceptionSettings s;
  s.pointType = std::to_string(v.pointRadio);
  s.countPoints = StrToIntLoose(v.countPoints);
  s.ratioPoints = StrToIntLoose(v.ratioPoints);
  s.wonPerPoint = StrToIntLoose(v.wonPerPoint);
  s.referrerPoints = v.referrerPoints;
  s.referrerWonPerPoint = StrToIntLoose(v.referrerWonPerPoint);
  s.roundFare = v.roundFare;
  s.noShopPoints = v.noShopPoints;
  s.thousands = v.thousands;
  s.overwriteRouteFare = v.overwriteRouteFare;
  s.driverDayTotals = v.driverDayTotals;
  s.allListShowsCancels = v.allListShowsCancels;
  s.hideCounts = v.hideCounts;
  s.boldGrid = v.boldGrid;
  s.operatorName = v.op ? v.operatorName : std::string();
  s.autoDrive = v.autoDrive;
  s.notice = v.notice;
  s.noticeMinutes = StrToIntLoose(v.noticeMinutes);
  // The deposit radio goes through its own mapping instead of to_string, so its number must not be
  // taken for the rule's text.
  s.depositType = depositRuleOfRadio(v.depositRadio);
  s.depositPercent = StrToIntLoose(v.depositPercent);
  s.truncateDeposit = v.truncateDeposit;
  s.stampDepositDate = v.stampDepositDate;
  s.smsType = std::to_string(v.smsRadio);
  s.messageCustomer = v.messageCustomer;
  s.quotePoints = v.quotePoints;
  s.driverTripCount = v.driverTripCount;
  return s;
}
