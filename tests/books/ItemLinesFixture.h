// A data folder with the invoice customers and their item lines, and a
// helper adding a line of one customer under one document number.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/BookTables.h"

namespace itemlines {

// Management numbers as stored: right-aligned in 10 bytes.
inline const std::string kCustomerA = "         1";
inline const std::string kCustomerB = "         2";
// A customer whose number prefixes A's in the unpadded form the old
// register stored when F12 was pressed in the field.
inline const std::string kCustomerUnpadded = "1         ";

class ItemLinesTest : public ::testing::Test {
 protected:
  TempDir dir;
  xb::Table customers;
  xb::Table lines;

  void SetUp() override {
    XB_ASSERT_OK(ASDOCTableCreate(dir / "ASDOC.DBF"));
    XB_ASSERT_OK(ASDOCLSTTableCreate(dir / "ASDOCLST.DBF"));
    XB_ASSERT_OK(ASDOCTableOpen(customers, dir.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(lines, dir.path()));
  }

  void addLine(const std::string& customer, const std::string& number, int64_t supply = 1000,
               const std::string& item = "ITEM") {
    addRow(lines, {{"LST01", customer},
                   {"LST02", number},
                   {"LST10", "2024"},
                   {"LST11", "05"},
                   {"LST12", "15"},
                   {"LST13", item},
                   {"LST15", supply},
                   {"LST16", int64_t(1)},
                   {"LST17", supply},
                   {"LST18", int64_t(10)},
                   {"LST19", supply / 10}});
  }
  void addCustomer(const std::string& number, const std::string& company) {
    addRow(customers, {{"ASDOC01", number}, {"ASDOC03", company}, {"ASDOC12", "123-45-67890"}});
  }
};

}  // namespace itemlines
