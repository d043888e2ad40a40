// The invoice tables of a test with customers whose management numbers
// differ only in their blanks, and lines added by customer and number.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "InvoiceFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/tables/BookTables.h"

namespace itemlines {

// Management numbers as stored: right-aligned in 10 bytes.
inline const std::string kCustomerA = "         1";
inline const std::string kCustomerB = "         2";
// A customer whose number begins like A's in the unpadded form the old
// register stored when F12 was pressed in the field.
inline const std::string kCustomerUnpadded = "1         ";

class ItemLinesTest : public ::testing::Test {
 protected:
  TempDir dir;
  xb::Table customers;
  xb::Table lines;

  void SetUp() override { invoicefixture::openInvoiceTables(dir.path(), customers, lines); }

  void addLine(const std::string& customer, const std::string& number, int64_t supply = 1000,
               const std::string& item = "ITEM") {
    invoicefixture::addLine(lines, customer, number,
                            invoicefixture::sampleLine("05", item, supply, 1));
  }
  void addCustomer(const std::string& number, const std::string& company) {
    InvoiceParty buyer = invoicefixture::sampleBuyer();
    buyer.company = company;
    invoicefixture::addCustomer(customers, number, buyer);
  }
};

}  // namespace itemlines
