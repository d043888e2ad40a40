// The buyer block and the selection of one customer's document lines.
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/invoiceforms/InvoiceDocument.h"
#include "platform/table/Table.h"

namespace {

using namespace invoicefixture;

// Checks that LoadInvoiceLines picks exactly one customer's document out of a shared line table,
// and that BuyerFromRow reads the customer row the table stands on. SetUp fills one set of
// interleaved lines that the line tests share, and each test then calls the loader with a padded
// customer key and a document number. Besides the lines found, the tests pin down the side
// effects: the output vector is emptied when nothing matches, and the table's filter, order and
// row survive the call.
std::vector<std::string> items(const std::vector<InvoiceLine>& lines) {
  std::vector<std::string> out;
  for (const InvoiceLine& l : lines) out.push_back(l.item);
  return out;
}

class InvoiceDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openInvoiceTables(dir.path(), customers, itemLines);
    // Every customer's first document is "1", and A's "10" begins with "1":
    // lines of different documents interleave in stored order.
    addLine(itemLines, "1", "1", sampleLine("03", "A1-first", 100, 1));
    addLine(itemLines, "1", "10", sampleLine("03", "A10", 100, 2));
    // Added third and so stored as record 3, the number by which a later test deletes it; a line
    // inserted before this one would make that test delete the wrong record.
    addLine(itemLines, "2", "1", sampleLine("03", "B1", 100, 3));
    addLine(itemLines, "1", "1", sampleLine("04", "A1-second", 100, 4));
    // Customer "11" ends and begins with "1", so comparing only part of the key would mix this
    // line into customer "1"'s document "1".
    addLine(itemLines, "11", "1", sampleLine("04", "C1", 100, 5));
  }
  TempDir dir;
  xb::Table customers;
  xb::Table itemLines;
};

TEST_F(InvoiceDocumentTest, SelectsExactlyOneCustomersDocument) {
  struct Case {
    std::string customer;
    std::string number;
    std::vector<std::string> items;
  } cases[] = {
      {"         1", "1", {"A1-first", "A1-second"}},
      {"         1", " 1 ", {"A1-first", "A1-second"}},
      {"         1", "10", {"A10"}},
      {"         2", "1", {"B1"}},
      {"        11", "1", {"C1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customer + "/" + c.number);
    std::vector<InvoiceLine> lines;
    // Lines must come back in stored order, A1-first before A1-second, and the number " 1 " must
    // match like "1", its outer blanks ignored.
    ASSERT_TRUE(LoadInvoiceLines(itemLines, c.customer, c.number, lines).isOk());
    EXPECT_EQ(items(lines), c.items);
  }
  std::vector<InvoiceLine> lines;
  ASSERT_TRUE(LoadInvoiceLines(itemLines, "         1", "10", lines).isOk());
  EXPECT_EQ(lines[0].year, "2024");
  EXPECT_EQ(lines[0].month, "03");
  EXPECT_EQ(lines[0].day, "15");
  EXPECT_EQ(lines[0].spec, "EA");
  EXPECT_EQ(lines[0].price, 100);
  EXPECT_EQ(lines[0].quantity, 2);
  // Supply is price times quantity, 100 * 2 = 200, and the VAT is the 10 percent rate on it, 20.
  EXPECT_EQ(lines[0].supply, 200);
  EXPECT_EQ(lines[0].rate, 10);
  EXPECT_EQ(lines[0].vat, 20);
}

TEST_F(InvoiceDocumentTest, MissingDocumentsAreNotFoundAndLeaveNoLines) {
  // A deleted line is no document.
  ASSERT_TRUE(itemLines.goTo(3).isOk());
  ASSERT_TRUE(itemLines.lock().isOk());
  ASSERT_TRUE(itemLines.deleteRecord().isOk());
  ASSERT_TRUE(itemLines.commit().isOk());
  ASSERT_TRUE(itemLines.unlock().isOk());
  // Besides an unused number, this tries an empty one, one of blanks only, and 10000000000, which
  // is too large for a 32-bit integer; each must give NotFound and not some other error.
  for (const std::string& number :
       {std::string("2"), std::string(""), std::string("   "), std::string("10000000000")}) {
    SCOPED_TRACE(number);
    // The vector starts with a leftover line, so the test fails if the loader returns NotFound
    // without clearing its output.
    std::vector<InvoiceLine> lines{sampleLine("01", "stale", 1, 1)};
    xb::Status st = LoadInvoiceLines(itemLines, "         1", number, lines);
    EXPECT_EQ(st.code(), xb::StatusCode::NotFound);
    EXPECT_TRUE(lines.empty());
  }
  std::vector<InvoiceLine> lines;
  // Record 3 was customer 2's only line, so once it is deleted the document no longer exists.
  EXPECT_EQ(LoadInvoiceLines(itemLines, "         2", "1", lines).code(), xb::StatusCode::NotFound);
}

TEST_F(InvoiceDocumentTest, TheWindowsFilterOrderAndRowAreKept) {
  // The lines window filters its customer and sits on some row in order 2.
  const std::string filter = "LST01 = " + xb::quoteLiteral("         2");
  ASSERT_TRUE(itemLines.setFilter(filter).isOk());
  itemLines.setOrder(2);
  ASSERT_TRUE(itemLines.goTop().isOk());
  // Remembered after the filter, order and goTop are set, because the loader has to move through
  // the table and must come back to this very row.
  const uint32_t here = itemLines.recNo();
  std::vector<InvoiceLine> lines;
  ASSERT_TRUE(LoadInvoiceLines(itemLines, "         1", "1", lines).isOk());
  EXPECT_EQ(lines.size(), 2u);  // the filter does not hide another customer's lines
  EXPECT_EQ(itemLines.filter(), filter);
  EXPECT_EQ(itemLines.order(), 2);
  EXPECT_EQ(itemLines.recNo(), here);
}

TEST_F(InvoiceDocumentTest, TheBuyerComesFromTheCurrentCustomerRow) {
  InvoiceParty other = sampleBuyer();
  other.company = "OTHER";
  addCustomer(customers, "1", other);
  InvoiceParty want = sampleBuyer();
  // The second parts get values of their own, so that the checks on type2 and kind2 compare real
  // text.
  want.type2 = cp("제조");
  want.kind2 = cp("인쇄");
  addCustomer(customers, "2", want);
  // No goTo comes before this call: the table still stands on the customer added last, and "OTHER"
  // in the first row would show up if the function went to the top.
  InvoiceParty b = BuyerFromRow(customers);
  EXPECT_EQ(b.registration, want.registration);
  EXPECT_EQ(b.company, want.company);
  EXPECT_EQ(b.representative, want.representative);
  EXPECT_EQ(b.address1, want.address1);
  EXPECT_EQ(b.address2, want.address2);
  EXPECT_EQ(b.type1, want.type1);
  EXPECT_EQ(b.type2, want.type2);
  EXPECT_EQ(b.kind1, want.kind1);
  EXPECT_EQ(b.kind2, want.kind2);
}

}  // namespace
