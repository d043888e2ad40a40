// Small tables for the engine's tests: create, open exclusively, tag, fill.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "platform/table/Table.h"

namespace tabletest {

// A trip-like layout: number key, date, time, driver, fare (N7), memo.
inline xb::Layout tripLayout() {
  return {{"NO", 'C', 10, 0},  {"DAY", 'C', 10, 0}, {"TM", 'C', 5, 0},
          {"DRV", 'C', 10, 0}, {"FARE", 'N', 7, 0}, {"NOTE", 'M', 10, 0}};
}

// A trip number as the NO field stores it: right-aligned in ten places.
inline std::string tripNumber(int i) {
  char b[11];
  std::snprintf(b, sizeof b, "%10d", i);
  return b;
}

struct Trip {
  std::string no, day, tm, drv;
  int64_t fare;
  std::string note;
};

inline void appendTrip(xb::Table& t, const Trip& trip) {
  FieldValues row = {
      {"NO", trip.no}, {"DAY", trip.day}, {"TM", trip.tm}, {"DRV", trip.drv}, {"FARE", trip.fare}};
  if (!trip.note.empty()) row.push_back({"NOTE", trip.note});
  addRow(t, row);
}

// Creates `path` with the trip layout, the given tags and rows; leaves it
// closed.
inline void makeTrips(const std::filesystem::path& path, const std::vector<xb::TagDef>& tags,
                      const std::vector<Trip>& trips) {
  XB_ASSERT_OK(xb::createTable(path, tripLayout(), 10));
  xb::Table t;
  XB_ASSERT_OK(t.open(path, xb::OpenMode::Exclusive));
  for (const auto& tag : tags) XB_ASSERT_OK(t.indexTag(tag));
  for (const auto& trip : trips) appendTrip(t, trip);
}

// Runs a body in a child process, another PC as far as locks go.
using ::inChild;

// Record numbers of the rows visible in the current order, top to bottom.
inline std::vector<uint32_t> walk(xb::Table& t) {
  std::vector<uint32_t> out;
  EXPECT_TRUE(t.goTop().isOk());
  while (!t.eof()) {
    out.push_back(t.recNo());
    EXPECT_TRUE(t.skip(1).isOk());
  }
  return out;
}

// The same walked from the bottom up, reversed back into top-down order.
inline std::vector<uint32_t> walkBack(xb::Table& t) {
  std::vector<uint32_t> out;
  EXPECT_TRUE(t.goBottom().isOk());
  while (!t.eof() && !t.bof()) {
    out.insert(out.begin(), t.recNo());
    EXPECT_TRUE(t.skip(-1).isOk());
  }
  return out;
}

}  // namespace tabletest
