// The reception and date commands need the attendance table of the
// operating month, MONTH/M<yyyymm>.DBF in the data folder.
#pragma once

#include <filesystem>
#include <string>

// The attendance table of the month of `operatingDate` ("YYYY.MM.DD") in
// `dataFolder`.
std::filesystem::path attendanceTablePath(const std::filesystem::path& dataFolder,
                                          const std::string& operatingDate);

bool attendanceTableExists(const std::filesystem::path& dataFolder,
                           const std::string& operatingDate);
