// What the reception settings window shows and stores: its controls as
// values, read from DRTYPE.INI [SET] and written back in the office's key
// order, with the window's rules between controls and keys (the deposit
// radios captioned "2." and "3." store "3" and "2"; 0 notice minutes switch
// the notice off; the points in the customer's message need the message).
// The caller-ID keys of the same section are left as they are.
#pragma once

#include <string>

class IniFile;

struct DaySetValues {
  int pointRadio = 1;  // 1..3 as captioned
  std::string countPoints = "1", ratioPoints = "5", wonPerPoint = "0", referrerWonPerPoint = "0";
  bool referrerPoints = false, roundFare = false, noShopPoints = false;
  bool thousands = true, overwriteRouteFare = false, driverDayTotals = false;
  bool allListShowsCancels = false, hideCounts = false, boldGrid = false;
  bool op = true;
  std::string operatorName;  // CP949, "접수자" when missing
  bool autoCid = true, autoDrive = true, callInc = false;
  bool notice = false;
  std::string noticeMinutes = "30";
  int depositRadio = 1;  // 1..4 as captioned
  std::string depositPercent = "10";
  bool truncateDeposit = false, stampDepositDate = true;
  int smsRadio = 1;  // 1..2
  bool messageCustomer = true, quotePoints = false, driverTripCount = false;
};

// The rule ("1".."4") the deposit radio `radio` (1..4, as captioned) stores.
const char* depositRuleOfRadio(int radio);

// The values the window shows for the file.
DaySetValues readDaySetValues(const IniFile& ini);
// OK: applies the window's rules and writes every key in the office's
// order. False when the file cannot be written.
bool writeDaySetValues(IniFile& ini, DaySetValues v);
