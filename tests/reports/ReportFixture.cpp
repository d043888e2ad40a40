// The period reports' print fixture.
#include "ReportFixture.h"

#include <QDate>
#include <cstdlib>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "data/tables/TripTables.h"

// Gives each report test its own data folder and makes the printed text comparable. A test opens a
// trip table, fills it with addTrip(), calls toText(), runs the report and ends with
// expectGolden(). toText() must come before the report, whose dialog takes the queued answer.
void ReportPrintTest::SetUp() {
  std::filesystem::create_directories(dir / "sys");
  for (const auto& entry : std::filesystem::directory_iterator(REPORTS_TEMPLATE_DIR))
    std::filesystem::copy_file(entry.path(), dir.path() / "sys" / entry.path().filename());
}

void ReportPrintTest::lastLine(const char* formId, int last) {
  // Without a printer the text output's page holds 90 lines.
  ASSERT_TRUE(ini.writeInteger(formId, "BOTTOMMARGIN", 90 - last));
}

void ReportPrintTest::toText() {
  // An old file would otherwise pass for the output of a report that printed nothing.
  std::filesystem::remove(dir / "out.txt");
  ui.then(chooseText(dir / "out.txt"));
}

std::string ReportPrintTest::output() const {
  std::string text = readFile(dir / "out.txt");
  const std::string today = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
  // The mask is as long as the date, 10 bytes, so columns stay in place; it holds no digits, so
  // the search ends.
  for (size_t at; (at = text.find(today)) != std::string::npos;) text.replace(at, 10, "YYYY.MM.DD");
  return text;
}

void ReportPrintTest::expectGolden(const std::string& name) {
  const std::string text = output();
  const std::filesystem::path golden = std::filesystem::path(REPORTS_GOLDEN_DIR) / name;
  // With the variable set, the golden file is rewritten first and the comparison below then reads
  // the new text.
  if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, text);
  EXPECT_EQ(text, readFile(golden)) << name;
}

void ReportPrintTest::openClosedTrips(xb::Table& trips) {
  XB_ASSERT_OK(DRHTableCreate(dir / "DRH.DBF"));
  XB_ASSERT_OK(DRHTableOpen(trips, dir.path()));
}

void ReportPrintTest::openReceptions(xb::Table& receptions) {
  XB_ASSERT_OK(DRDTableCreate(dir / "DRD.DBF"));
  XB_ASSERT_OK(DRDTableOpen(receptions, dir.path()));
}

void ReportPrintTest::addTrip(xb::Table& table, const std::string& date, const std::string& driver,
                              int64_t fare, int64_t extra, int64_t deposit, int64_t shopPay,
                              std::vector<std::pair<std::string, std::string>> texts) {
  // Both tables number these fields alike, so the prefix is enough to serve either one.
  const std::string p = table.fieldIndex("DRH04") >= 0 ? "DRH" : "DRD";
  std::vector<std::pair<std::string, FieldValue>> values{{p + "04", date},    {p + "10", driver},
                                                         {p + "11", fare},    {p + "24", extra},
                                                         {p + "14", deposit}, {p + "23", shopPay}};
  for (auto& [field, text] : texts) values.emplace_back(field, text);
  addRow(table, values);
}
