// What the driver picker decides without its window: its choices kept in
// DRSTAT.INI [DRIVER] and each driver's trips and fares of the work day.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/table/Table.h"

struct PickerSettings {
  bool byName = false;   // SORT "DRN03" (else "DRN01")
  bool autoSms = false;  // AUTOSMS "Y"
  std::string phrase;    // PRESMS, CP949
};
// <programLogFolder>/DRSTAT.INI.
std::filesystem::path pickerSettingsFile(const std::filesystem::path& programLogFolder);
// The settings with their defaults where the file or a key is missing.
PickerSettings loadPickerSettings(const std::filesystem::path& programLogFolder);
// Writes all three keys (the phrase trimmed), creating the folder when
// missing; false when the file could not be written.
bool savePickerSettings(const std::filesystem::path& programLogFolder, const PickerSettings& s);

// The day of one driver: the receptions of `date` not cancelled, and the
// sum of their fares.
struct DriverDay {
  bool any = false;  // the driver has a reception of the day (cancelled too)
  int64_t trips = 0;
  int64_t fares = 0;
};
// Read from `drd` through tag DRD10 on the key name (DRN03 as stored, ten
// bytes) + date; the cursor's order, scope and row are put back.
DriverDay driverDay(xb::Table& drd, std::string_view name, std::string_view date);
// The picker's cells: trips "%7d"; fares grouped by thousands right-aligned
// in seven, empty when the driver has no reception of the day.
std::string tripsCell(const DriverDay& day);
std::string faresCell(const DriverDay& day);
