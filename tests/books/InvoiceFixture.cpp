// Invoice tables and a sample document for the invoice tests.
#include "InvoiceFixture.h"

#include <gtest/gtest.h>

#include "TableRows.h"
#include "TestText.h"
#include "common/xModuleText.h"
#include "data/tables/BookTables.h"

namespace invoicefixture {

// Builds the invoice tables and the sample data that tests store in them or print from. The tables
// must be opened here before customers or lines are added, and a line belongs to a customer only
// through the management number, which both adders pad the same way. The sample functions touch no
// table; they return fresh values that a test may change before use.
void openInvoiceTables(const std::filesystem::path& folder, xb::Table& customers,
                       xb::Table& itemLines) {
  ASSERT_TRUE(ASDOCTableCreate(folder / "ASDOC.DBF").isOk());
  ASSERT_TRUE(ASDOCLSTTableCreate(folder / "ASDOCLST.DBF").isOk());
  ASSERT_TRUE(ASDOCTableOpen(customers, folder).isOk());
  ASSERT_TRUE(ASDOCLSTTableOpen(itemLines, folder).isOk());
  customers.setOrder(1);
  itemLines.setOrder(1);
}

void addCustomer(xb::Table& customers, const std::string& number, const InvoiceParty& buyer) {
  addRow(customers, {{"ASDOC01", PadLeft(number, 10, ' ')},
                     {"ASDOC03", buyer.company},
                     {"ASDOC04", buyer.representative},
                     {"ASDOC05", buyer.address1},
                     {"ASDOC06", buyer.address2},
                     {"ASDOC07", buyer.type1},
                     {"ASDOC08", buyer.type2},
                     {"ASDOC09", buyer.kind1},
                     {"ASDOC10", buyer.kind2},
                     {"ASDOC12", buyer.registration}});
}

void addLine(xb::Table& itemLines, const std::string& number, const std::string& docNo,
             const InvoiceLine& line) {
  // The customer number is padded as in addCustomer, so "1" gives the same key in both tables; the
  // document number is stored as passed.
  addRow(itemLines, {{"LST01", PadLeft(number, 10, ' ')},
                     {"LST02", docNo},
                     {"LST10", line.year},
                     {"LST11", line.month},
                     {"LST12", line.day},
                     {"LST13", line.item},
                     {"LST14", line.spec},
                     {"LST15", line.price},
                     {"LST16", line.quantity},
                     {"LST17", line.supply},
                     {"LST18", line.rate},
                     {"LST19", line.vat}});
}

InvoiceParty sampleBuyer() {
  InvoiceParty b;
  b.registration = "987-65-43210";
  b.company = cp("한빛상사");
  b.representative = cp("이영희");
  b.address1 = cp("부산시 해운대구");
  b.address2 = cp("우동 45");
  b.type1 = cp("도소매");
  // The second type and kind stay empty while both address lines are filled; the A4 sheet test
  // places its expected fields for this mix.
  b.type2 = "";
  b.kind1 = cp("문구");
  b.kind2 = "";
  return b;
}

InvoiceSettings sampleSettings() {
  InvoiceSettings s;
  s.supplier.registration = "123-45-67890";
  s.supplier.company = cp("대한콜택시");
  s.supplier.representative = cp("김철수");
  s.supplier.address1 = cp("서울시 중구");
  // With the second line empty, the A4 sheet test expects the supplier's address on one line,
  // unlike the buyer's two.
  s.supplier.address2 = "";
  s.supplier.type1 = cp("운수업");
  s.supplier.kind1 = cp("택시");
  s.taxFooterOn = true;
  s.taxFooter = cp("감사합니다");
  return s;
}

InvoiceLine sampleLine(const std::string& month, const std::string& item, int64_t price,
                       int64_t quantity) {
  InvoiceLine l;
  l.year = "2024";
  l.month = month;
  l.day = "15";
  l.item = item;
  l.spec = "EA";
  l.price = price;
  l.quantity = quantity;
  l.supply = price * quantity;
  l.rate = 10;
  // Integer division drops the remainder: a supply of 15000 gives 1500, and 1005 gives 100. The
  // rate above is only stored, so changing it does not change this amount.
  l.vat = l.supply / 10;
  return l;
}

}  // namespace invoicefixture
