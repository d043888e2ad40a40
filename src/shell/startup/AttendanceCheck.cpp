// Attendance table of the operating month; see AttendanceCheck.h.
#include "shell/startup/AttendanceCheck.h"

#include "platform/Paths.h"

namespace fs = std::filesystem;

// The table's file name comes from the year and month of the date: "2024.03.15" gives
// MONTH/M202403.DBF.
fs::path attendanceTablePath(const fs::path& dataFolder, const std::string& operatingDate) {
  // substr throws when it starts past the end, so the start is capped for short dates.
  std::string month = operatingDate.substr(0, 4) + operatingDate.substr(std::min<size_t>(5, operatingDate.size()), 2);
  return paths::resolve(dataFolder, "MONTH/M" + month + ".DBF");
}

bool attendanceTableExists(const fs::path& dataFolder, const std::string& operatingDate) {
  std::error_code ec;
  return fs::is_regular_file(attendanceTablePath(dataFolder, operatingDate), ec);
}
