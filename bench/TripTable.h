// The generated closed-trip table (the DRH layout and its nine tags) the
// table engine's benchmarks build and walk.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "StraightRows.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/Table.h"

namespace triptable {

// Builds a repeatable closed-trip table for timing the engine. generate creates the empty table,
// then straightrows::write calls tripRow once per row number and stores the returned bytes
// directly. kLayout sets both the table's fields and the byte positions inside a row, so the value
// indexes in tripRow must follow its order. kTags is only data here: no tag exists until a caller
// hands the definitions to indexTag.
inline const xb::Layout kLayout = {
    {"DRH01", 'C', 10, 0}, {"DRH02", 'C', 10, 0},  {"DRH03", 'C', 26, 0}, {"DRH04", 'C', 10, 0},
    {"DRH05", 'C', 5, 0},  {"DRH06", 'C', 12, 0},  {"DRM01", 'C', 40, 0}, {"DRH07", 'C', 5, 0},
    {"DRH08", 'C', 12, 0}, {"DRH09", 'C', 5, 0},   {"DRH10", 'C', 10, 0}, {"DRH11", 'N', 7, 0},
    {"DRH12", 'C', 14, 0}, {"DRH13C", 'C', 10, 0}, {"DRH13", 'C', 24, 0}, {"DRH14", 'N', 7, 0},
    {"DRH15", 'C', 5, 0},  {"DRH16", 'C', 10, 0},  {"DRH20", 'C', 1, 0},  {"DRH21", 'M', 10, 0},
    {"DRH22", 'C', 10, 0}, {"DRH23", 'N', 7, 0},   {"DRH24", 'N', 7, 0},  {"DRH25", 'M', 10, 0},
    {"DRH30", 'C', 10, 0}, {"DRH31", 'C', 14, 0},  {"DRH40", 'C', 10, 0}, {"DRH41", 'C', 2, 0},
    {"CID12", 'C', 13, 0},
};

// The filtered tags leave out rows whose field is blank. tripRow fills DRH13C in about one row of
// 4, DRH40 in one of 10, DRH06 in two of 3 and CID12 in four of 5.
inline const std::vector<xb::TagDef> kTags = {
    {"DRH01", "DRH01+DRH04", "", false, false},
    {"DRH04", "DRH04", "", false, false},
    {"DRH10", "DRH10+DRH04+DRH15", "", false, false},
    {"DRH13C", "DRH13C", "!EMPTY(DRH13C)", false, false},
    {"DRH20", "DRH20", "", false, false},
    {"DRH06", "DRH06", "!EMPTY(DRH06)", false, false},
    {"DRH15", "DRH15", "", false, false},
    {"DRH40", "DRH40", "!EMPTY(DRH40)", false, false},
    {"CID12", "CID12", "!EMPTY(CID12)", false, false},
};

inline std::string pad(std::string s, size_t width, bool right = false) {
  if (s.size() >= width) return s.substr(0, width);
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// A plausible closed trip for row i, of the five years 2020 to 2024, so one
// month holds about as many trips as in the office's own files.
inline std::string tripRow(uint32_t i, std::mt19937& gen) {
  auto pick = [&](int n) { return int(gen() % uint32_t(n)); };
  char date[11];
  // Days stop at 28 so that every month gives a valid date; with the year first, text order is
  // date order.
  std::snprintf(date, sizeof date, "%04d.%02d.%02d", 2020 + pick(5), 1 + pick(12), 1 + pick(28));
  char time[6];
  std::snprintf(time, sizeof time, "%02d:%02d", pick(24), pick(60));
  // One slot per kLayout field, by position: v[3] is DRH04, v[28] is CID12. Slots left empty, the
  // memo fields among them, come out as blanks.
  std::string v[29];
  v[0] = pad(std::to_string(1 + pick(50000)), 10, true);
  v[1] = "CUSTOMER" + std::to_string(i % 100);
  v[3] = date;
  v[4] = time;
  v[5] = pick(3) ? "PLACE" + std::to_string(pick(500)) : "";
  v[10] = "DRIVER" + std::to_string(pick(80));
  v[11] = pad(std::to_string(pick(90000)), 7, true);
  v[13] = pick(4) ? "" : pad(std::to_string(1 + pick(3000)), 10, true);
  v[16] = time;
  v[18] = pick(20) ? " " : "Y";
  v[26] = pick(10) ? "" : pad(std::to_string(1 + pick(50000)), 10, true);
  v[28] = pick(5) ? "010" + std::to_string(10000000 + pick(89999999)) : "";
  std::string row = " ";
  for (size_t f = 0; f < kLayout.size(); ++f) {
    bool number = kLayout[f].type == 'N';
    // Cutting or padding each value to its width keeps every row at 317 bytes: the flag plus 316
    // of fields.
    row += pad(v[f], size_t(kLayout[f].width), number);
  }
  return row;
}

// Writes a DRH table of n generated rows straight into the file.
inline void generate(const std::filesystem::path& path, uint32_t n) {
  if (!xb::createTable(path, kLayout, 50)) std::abort();
  std::mt19937 gen(42);
  straightrows::write(path, kLayout, n, [&](uint32_t i) { return tripRow(i, gen); });
}

}  // namespace triptable
