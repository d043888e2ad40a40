// The reception keys of DRTYPE.INI [SET], as the desk keeps its one copy:
// read when the desk is shown and after its settings window returns OK, and
// used by every reception operation instead of the file.
#pragma once

#include <string>

class IniFile;

struct ReceptionSettings {
  // Points awarded at closing.
  std::string pointType = "1";  // DRS_POINTTYPE "1" per trip, "2" percent, "3" per won
  int countPoints = 1;          // DRS_COUNTPT
  int ratioPoints = 5;          // DRS_RATIOPT (one default for closing and un-closing)
  int wonPerPoint = 0;          // DRS_USERPT
  bool referrerPoints = false;  // DRS_CHUNOK
  int referrerWonPerPoint = 0;  // DRS_CHUNPT
  bool roundFare = false;       // DRS_SASAOK
  bool noShopPoints = false;    // DRS_NOPNT
  // Reception.
  bool thousands = true;             // DRS_COST1K: 1..100 typed means thousands
  bool overwriteRouteFare = false;   // DRS_AUTODRC
  bool driverDayTotals = false;      // DRS_AUTODRN
  bool allListShowsCancels = false;  // DRS_AUTODEL
  bool hideCounts = false;           // DRS_DISPCNT
  bool boldGrid = false;             // DRS_DISPFONT
  std::string operatorName;  // DRS_OPNAME (CP949), "접수자" by default; empty unless DRS_OP is "Y"
  bool autoDrive = true;     // DRS_AUTODRIVE: saved receptions drive at once
  // Reservation notice.
  bool notice = false;     // DRS_BEFTIMEOK
  int noticeMinutes = 30;  // DRS_BEFTIMENN
  // Driver's deposit.
  std::string depositType = "1";  // DRS_D14TYPE "1".."4"
  int depositPercent = 10;        // DRS_D14VAL
  bool truncateDeposit = false;   // DRS_AUTOTRUNC: percentages cut to whole thousands
  bool stampDepositDate = true;   // DRS_AUTOCOSTIN
  // Text messages.
  std::string smsType = "1";     // DRS_SMSTYPE
  bool messageCustomer = true;   // DRS_AUTODRM1
  bool quotePoints = false;      // DRS_DRMPNT, never without DRS_AUTODRM1
  bool driverTripCount = false;  // DRS_SMSCNT
};

// Every key above with its default where missing. The file's operator name
// is CP949 and is kept as such.
ReceptionSettings LoadReceptionSettings(const IniFile& ini);
