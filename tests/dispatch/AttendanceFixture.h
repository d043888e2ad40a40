// A data folder with the attendance template and a driver table, for the
// tests of the month attendance, its sheet and the driver board.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../support/StatusAssertions.h"
#include "../support/TableRows.h"
#include "../support/TempDir.h"
#include "../support/TestText.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DriverTables.h"
#include "platform/table/Table.h"

struct AttendanceFolder {
  TempDir dir;

  AttendanceFolder() {
    EXPECT_TRUE(MONTHTemplateCreate(dir.path()).isOk());
    EXPECT_TRUE(DRNTableCreate(dir / "DRN.DBF").isOk());
  }
  // A driver numbered `number` (right-aligned as DRN01 holds it) named `name` (UTF-8).
  void addDriver(int number, const char* name) {
    addRow(dir / "DRN.DBF", {{"DRN01", std::string(10 - std::to_string(number).size(), ' ') +
                                           std::to_string(number)},
                             {"DRN03", cp(name)}});
  }
  void openDrivers(xb::Table& drivers) { XB_ASSERT_OK(DRNTableOpen(drivers, dir.path())); }
  void openMonth(xb::Table& month, const char* yyyymm = "202612") {
    XB_ASSERT_OK(DRMONTableOpen(month, yyyymm, dir.path()));
  }
  // The names of the live rows in name order, trimmed (CP949).
  static std::vector<std::string> names(xb::Table& month) {
    std::vector<std::string> out;
    month.setOrder("DRMON02");
    for (xb::Status s = month.goTop(); s && !month.eof(); s = month.skip())
      out.push_back(month.getTrimmed("DRMON02"));
    return out;
  }
};
