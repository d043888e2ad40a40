// The picker's settings and day totals.
#include "dispatch/drivers/DriverPicker.h"

#include <cstdio>

#include "common/xModuleText.h"
#include "platform/IniFile.h"

namespace {
// Keeps the picker's choices in an INI section and adds up a driver's day from the reception
// table. Loading and saving share one path function and the same key names and values, so a change
// to either must be made on both sides. driverDay borrows the caller's cursor, and the two cell
// functions turn its result into text.
constexpr const char* kPickerSection = "DRIVER";
}

std::filesystem::path pickerSettingsFile(const std::filesystem::path& programLogFolder) {
  return programLogFolder / "DRSTAT.INI";
}

PickerSettings loadPickerSettings(const std::filesystem::path& programLogFolder) {
  const IniFile ini(pickerSettingsFile(programLogFolder));
  PickerSettings s;
  // Any value other than "DRN03" means sorting by number.
  s.byName = ini.readString(kPickerSection, "SORT", "DRN01") == "DRN03";
  s.autoSms = ini.readString(kPickerSection, "AUTOSMS", "N") == "Y";
  s.phrase = ini.readString(kPickerSection, "PRESMS", "");
  return s;
}

bool savePickerSettings(const std::filesystem::path& programLogFolder, const PickerSettings& s) {
  std::error_code ec;
  // The error is not examined here; a folder that could not be made shows up as a failed write
  // below.
  std::filesystem::create_directories(programLogFolder, ec);
  IniFile ini(pickerSettingsFile(programLogFolder));
  // The chain stops at the first failed write, so earlier keys may already be saved when this
  // returns false.
  return ini.writeString(kPickerSection, "SORT", s.byName ? "DRN03" : "DRN01") &&
         ini.writeString(kPickerSection, "AUTOSMS", s.autoSms ? "Y" : "N") &&
         ini.writeString(kPickerSection, "PRESMS", TrimStr(s.phrase));
}

DriverDay driverDay(xb::Table& drd, std::string_view name, std::string_view date) {
  DriverDay day;
  const int order = drd.order();
  const uint32_t recNo = drd.recNo();
  if (drd.setOrder("DRD10")) {
    // The name must fill its ten bytes, or the date would not line up with the index key.
    const std::string key = FitRight(name, 10, ' ') + std::string(date);
    if (drd.seek(key, false).isOk() && drd.found()) {
      // Set before cancelled receptions are skipped, so a day with nothing but cancellations has
      // any true and trips 0.
      day.any = true;
      drd.setScope(key, key);
      for (xb::Status s = drd.goTop(); s && !drd.eof(); s = drd.skip()) {
        if (!TrimStr(drd.getString("DRD20")).empty()) continue;
        ++day.trips;
        day.fares += drd.getInt("DRD11");
      }
      drd.clearScope();
    }
  }
  // Runs even when the tag could not be selected, and the order comes back before the row.
  drd.setOrder(order);
  (void)drd.goTo(recNo);
  return day;
}

std::string tripsCell(const DriverDay& day) {
  char text[24];
  std::snprintf(text, sizeof text, "%7lld", static_cast<long long>(day.trips));
  return text;
}

// A day of cancelled receptions shows "0", a day without receptions an empty cell.
std::string faresCell(const DriverDay& day) {
  return day.any ? PadLeft(GroupThousands(std::to_string(day.fares)), 7, ' ') : std::string();
}
