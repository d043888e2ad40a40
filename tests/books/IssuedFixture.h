// Invoice customers and item lines for the issued-documents list and report:
// one document number shared by two customers with interleaved lines, a
// document over two dates, a month stored as one digit, a line of a number
// no customer has and one of a deleted customer. Also reads the document
// lines back from a report's text output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "BookWindowFixture.h"
#include "TestText.h"
#include "books/books/BookFilters.h"

namespace issued {

class IssuedTest : public bookwindow::BookWindowPrintTest {
 protected:
  void SetUp() override {
    BookWindowPrintTest::SetUp();
    XB_ASSERT_OK(ASDOCTableCreate(dir / "ASDOC.DBF"));
    XB_ASSERT_OK(ASDOCLSTTableCreate(dir / "ASDOCLST.DBF"));
    XB_ASSERT_OK(ASDOCTableOpen(customers, dir.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(lines, dir.path()));
    const struct {
      const char *number, *company, *representative;
    } people[] = {{"         1", "가나상사", "김가나"},
                  {"         2", "다라상회", "이다라"},
                  {"         3", "가마상점", "박가마"},
                  {"         4", "삭제상사", "최삭제"}};
    for (const auto& p : people) {
      addRow(customers, {{"ASDOC01", std::string(p.number)},
                         {"ASDOC03", cp(p.company)},
                         {"ASDOC04", cp(p.representative)}});
    }
    XB_ASSERT_OK(customers.lock());
    XB_ASSERT_OK(customers.deleteRecord());
    XB_ASSERT_OK(customers.commit());
    XB_ASSERT_OK(customers.unlock());
    const struct {
      const char *customer, *number, *year, *month, *day;
      int64_t supply, vat;
    } rows[] = {{"         1", "1", "2024", "05", "02", 1000, 100},
                {"         2", "1", "2024", "05", "03", 5000, 500},
                {"         1", "1", "2024", "05", "03", 2000, 200},
                {"         2", "2", "2024", "05", "03", 7000, 700},
                {"         1", "3", "2024", "5", "04", 100, 10},
                {"         3", "4", "2024", "06", "01", 9000, 900},
                {"        99", "5", "2024", "05", "20", 300, 30},
                {"         4", "6", "2024", "05", "21", 400, 40}};
    for (const auto& r : rows) {
      addRow(lines, {{"LST01", std::string(r.customer)},
                     {"LST02", std::string(r.number)},
                     {"LST10", std::string(r.year)},
                     {"LST11", std::string(r.month)},
                     {"LST12", std::string(r.day)},
                     {"LST13", cp("운송료")},
                     {"LST17", r.supply},
                     {"LST18", int64_t{10}},
                     {"LST19", r.vat}});
    }
    customers.setOrder("ASDOC01");
    lines.setOrder("LST02");
  }

  static books::PrintRange range(books::RangeKind kind, const char* from, const char* to = "",
                                 const char* company = "") {
    books::PrintRange r;
    r.kind = kind;
    r.from = from;
    r.to = to;
    r.company = cp(company);
    return r;
  }

  // "number company supply vat" of each document line of a report's text
  // output (UTF-8; the company empty when the customer is unknown), read
  // at the shipped template's columns.
  std::vector<std::string> documentsPrinted(const char* file = "out.txt") {
    std::vector<std::string> documents;
    std::istringstream text(readFile(dir / file));
    for (std::string line; std::getline(text, line);) {
      if (line.size() < 98 || line.substr(0, 4).find_first_of("0123456789") == std::string::npos)
        continue;
      auto field = [&line](size_t at, size_t width) {
        return cp949::toQString(line.substr(at, width)).trimmed().toStdString();
      };
      documents.push_back(field(5, 10) + " " + field(27, 24) + " " + field(69, 16) + " " +
                          field(85, 16));
    }
    return documents;
  }

  xb::Table customers, lines;
};

}  // namespace issued
