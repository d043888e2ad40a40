// The issued tax invoices report.
#include "books/invoiceforms/uSLPrt44.h"

#include <map>

#include "books/books/BookReport.h"
#include "books/invoices/IssuedDocuments.h"
#include "common/xModuleText.h"
#include "print/ReportTemplate.h"

namespace {

// Lines 0-5 page header, 6 separator, 7 document, 8-9 closing, 10-11 page foot.
const books::ReportForm kIssued{"SLPRT#44.txt", "SLPRT#44", 11, 8, ".TITLE"};

std::string issuedAmount(int64_t value) {
  return MaskFormat(std::to_string(value), "99,999,999,999");
}

class IssuedReport : public books::BookReport {
 public:
  IssuedReport(const std::filesystem::path& folder, xb::Table& lines, xb::Table& customers,
               std::string title)
      : BookReport(folder, lines, kIssued, std::move(title)), customers_(customers) {}

 private:
  struct Document {
    std::string date;  // of its last line read
    int64_t supply = 0, vat = 0;
  };

  std::string pageHead() const override {
    return CenterText(head_, static_cast<int>(line(3, {}).size()) - 4);
  }
  void beginCopy() override {
    number_.clear();
    documents_.clear();
    totalSupply_ = totalVat_ = 0;
  }
  void pageStarted() override { documentOnPage_ = false; }

  // A document is only known complete when a line of another number comes,
  // and one number may hold several customers' documents, in any order.
  void record() override {
    const std::string number = table_.getString("LST02");
    if (!documents_.empty() && number != number_) printDocuments();
    number_ = number;
    Document& d = documents_[table_.getString("LST01")];
    d.date = table_.getString("LST10") + "." + table_.getString("LST11") + "." +
             table_.getString("LST12");
    d.supply += table_.getInt("LST17");
    d.vat += table_.getInt("LST19");
  }

  void pageFooter() override {
    if (table_.eof()) {
      printDocuments();
      print(line(8, totals()));
      print(line(9, totals()));
    }
    printPageFoot();
  }

  void printPageFoot() {
    print(line(10, totals()));
    print(line(11, totals()));
  }

  // One number's documents may be more lines than the page has room for.
  void printDocuments() {
    for (const auto& [customerNo, d] : documents_) {
      if (pageFull()) {
        printPageFoot();
        startPage();
      }
      ++seq_;
      if (documentOnPage_) print(line(6, {}));
      const LineCustomer customer = customerOfLine(customers_, customerNo);
      print(line(7, {{".NO", PadInt(seq_, 4, ' ')},
                     {".LST02", number_},
                     {".LST10", d.date},
                     {".LST17", issuedAmount(d.supply)},
                     {".LST19", issuedAmount(d.vat)},
                     {".LSTALL", issuedAmount(d.supply + d.vat)},
                     {".DOC03", customer.company},
                     {".DOC04", customer.representative}}));
      documentOnPage_ = true;
      totalSupply_ += d.supply;
      totalVat_ += d.vat;
    }
    documents_.clear();
  }

  // The totals of the documents printed so far, so a page's foot adds up
  // the lines above it.
  std::vector<TemplateValue> totals() const {
    return {{".TOT17", issuedAmount(totalSupply_)},
            {".TOT19", issuedAmount(totalVat_)},
            {".TOTALL", issuedAmount(totalSupply_ + totalVat_)}};
  }

  xb::Table& customers_;
  std::string number_;                         // LST02 of the pending documents
  std::map<std::string, Document> documents_;  // pending, by LST01
  int64_t totalSupply_ = 0, totalVat_ = 0;
  bool documentOnPage_ = false;
};

}  // namespace

bool TSLPrt44::PrintIssuedDocuments(const std::string& title, xb::Table& customers,
                                    xb::Table& lines) {
  IssuedReport report(DataFolder, lines, customers, title);
  return report.Execute();
}
