// Print tests of the period reports: the shipped templates in a data folder
// of its own, trip tables to fill, and the text output compared with
// golden files (the date of printing masked).
#pragma once

#include <string>

#include "PrintFixtures.h"
#include "platform/table/Table.h"

class ReportPrintTest : public PrintTest {
 protected:
  void SetUp() override;
  // Lines on a page before the footer lines.
  void lastLine(const char* formId, int last);
  // Prints the next report to out.txt.
  void toText();
  std::string output() const;
  void expectGolden(const std::string& name);

  void openClosedTrips(xb::Table& trips);
  void openReceptions(xb::Table& receptions);
  // A closed trip (or reception, by the table's prefix) of `date` and
  // `driver` with fare, extra fare, deposit and shop pay.
  void addTrip(xb::Table& table, const std::string& date, const std::string& driver, int64_t fare,
               int64_t extra = 0, int64_t deposit = 0, int64_t shopPay = 0,
               std::vector<std::pair<std::string, std::string>> texts = {});
};
