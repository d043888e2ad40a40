// The driver register's rules without its window: what the edit panel
// shows of a row, the search key, and the save of a new or changed driver
// (with the new driver's attendance row of the month) in one unit of work
// that decides the number under the driver table's lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

// The edit panel's texts, CP949 as typed.
struct DriverFields {
  std::string number;      // DRN01
  std::string registered;  // DRN02
  std::string name;        // DRN03
  std::string car;         // DRN04
  std::string carNumber;   // DRN05
  std::string mobile;      // DRN06
  std::string licence;     // DRN07
  std::string aptitude;    // DRN08
  std::string resident;    // DRN09, shown in "999999-9999999"
  std::string zip;         // DRN31
  std::string address1;    // DRN32
  std::string address2;    // DRN33
  std::string phone;       // DRN34
  std::string percent;     // DRN40
  std::string memo;        // DRN88
};
// The current row as the panel shows it: texts trimmed except the number,
// date, mobile, postcode and percentage (as stored); the resident number's
// digits laid into its mask.
DriverFields driverFieldsOf(const xb::Table& drn);
// A new driver's panel: registered `today`, mobile "01", percentage "0".
DriverFields newDriverFields(std::string_view today);
// DRN65: number and name joined, blanks removed, Latin letters upper-cased.
std::string driverSearchKey(std::string_view number, std::string_view name);

struct DriverSaveResult {
  // The number is held by another live driver: nothing was written (the
  // window asks whether to take the next free number).
  bool duplicate = false;
  uint32_t recNo = 0;     // the row written
  std::string number;     // DRN01 as stored
  bool monthRow = false;  // a new driver got a row in the month's attendance
};

// Saves `f` as a new driver (`recNo` 0) or over row `recNo`; `renumber`
// takes the next free number instead of the typed one. The number is
// checked against the other live drivers under the table lock (a changed
// number too: two drivers of one number get each other's trips and texts).
// A new driver also gets a row in MONTH/M<yyyymm>.DBF of `operatingDate`
// when that table exists. Fails, writing nothing, for a blank name or
// number, a percentage that does not fit, a row deleted meanwhile, or the
// unit's error.
xb::Status saveDriver(xb::Table& drn, const std::filesystem::path& dataFolder,
                      std::string_view operatingDate, const DriverFields& f, uint32_t recNo,
                      bool renumber, DriverSaveResult* out);

// Deletes row `recNo` when it still holds driver `number`. Trips, deposits
// and attendance rows that name the driver stay as they are.
xb::Status deleteDriver(xb::Table& drn, uint32_t recNo, std::string_view number);

extern const char* const kDriverGoneMessage;
extern const char* const kDriverNameMissingMessage;
