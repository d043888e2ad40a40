// A fresh data folder with the reception tables open, one customer card
// with statistics and one partner shop, for the reception tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "../support/StatusAssertions.h"
#include "../support/TableRows.h"
#include "../support/TempDir.h"
#include "../support/TestText.h"
#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/reception/ReceptionTables.h"

class ReceptionFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDate = "2026.12.10";
  // Customer "         7" 김철수 with 300 points; shop "         3" 한빛호텔.
  static const char* customerNo() { return "         7"; }
  static const char* shopNo() { return "         3"; }

  void SetUp() override;
  // Reopens the tables (another PC's view of the same folder).
  void reopen(ReceptionTables& other);
  // A typical entry: 김철수 from 역전 to 시청, fare 15,000.
  static ReceptionEntry entry();
  // Reads DRD row `recNo` field by field.
  std::string drd(uint32_t recNo, const char* field);
  int64_t drdInt(uint32_t recNo, const char* field);
  // The live DRL row of kDate (waiting, driving, cancelled), -1s when none.
  std::array<int64_t, 3> counters(const char* date = kDate);
  int64_t points();

  TempDir dir;
  ReceptionTables t;
};
