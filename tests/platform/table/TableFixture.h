// Small tables for the engine's tests: create, open exclusively, tag, fill.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/table/Table.h"

namespace tabletest {

// A trip-like layout: number key, date, time, driver, fare (N7), memo.
inline xb::Layout tripLayout() {
  return {{"NO", 'C', 10, 0},  {"DAY", 'C', 10, 0}, {"TM", 'C', 5, 0},
          {"DRV", 'C', 10, 0}, {"FARE", 'N', 7, 0}, {"NOTE", 'M', 10, 0}};
}

// A trip number as the NO field stores it: right-aligned in ten places.
inline std::string numberKey(int i) {
  char b[11];
  std::snprintf(b, sizeof b, "%10d", i);
  return b;
}

struct Trip {
  std::string no, day, tm, drv;
  long fare;
  std::string note;
};

#define XB_ASSERT_OK(expr)                                                   \
  do {                                                                       \
    auto _s = (expr);                                                        \
    ASSERT_TRUE(_s.isOk()) << #expr << ": " << _s.message().toStdString();   \
  } while (0)
#define XB_EXPECT_OK(expr)                                                   \
  do {                                                                       \
    auto _s = (expr);                                                        \
    EXPECT_TRUE(_s.isOk()) << #expr << ": " << _s.message().toStdString();   \
  } while (0)

inline void appendTrip(xb::Table& t, const Trip& trip) {
  XB_ASSERT_OK(t.appendBlank());
  XB_ASSERT_OK(t.setString("NO", trip.no));
  XB_ASSERT_OK(t.setString("DAY", trip.day));
  XB_ASSERT_OK(t.setString("TM", trip.tm));
  XB_ASSERT_OK(t.setString("DRV", trip.drv));
  XB_ASSERT_OK(t.setInt("FARE", trip.fare));
  if (!trip.note.empty()) XB_ASSERT_OK(t.setMemo("NOTE", trip.note));
  XB_ASSERT_OK(t.unlock());
  XB_ASSERT_OK(t.commit());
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
