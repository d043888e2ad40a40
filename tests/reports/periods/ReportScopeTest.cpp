// Scope titles and the filters the report dialogs build, run through the
// engine on a small closed-trip table: month prefix, period ends, the
// whole-name driver rule and hostile typed texts.
#include <gtest/gtest.h>

#include <vector>

#include "PrintFixtures.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/TripTables.h"
#include "reports/periods/ReportScope.h"

namespace {

using reports::ConditionText;
using reports::Scope;
using reports::ScopeDates;

// Runs the generated filter texts through a real table instead of comparing strings. selected()
// sets a filter, walks the table and returns the record numbers left, which the cases compare with
// the numbers noted beside the five rows of SetUp(). The fixture puts the table in natural order,
// so the expected lists ascend. The filter stays set afterwards, and the next call replaces it.
// Scope titles and default dates are checked as plain text, without a table.
std::vector<uint32_t> selected(xb::Table& table, const std::string& filter) {
  std::vector<uint32_t> rows;
  XB_EXPECT_OK(table.setFilter(filter));
  XB_EXPECT_OK(table.goTop());
  while (!table.eof()) {
    rows.push_back(table.recNo());
    XB_EXPECT_OK(table.skip());
  }
  return rows;
}

class ReportScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(DRHTableCreate(dir / "DRH.DBF"));
    XB_ASSERT_OK(DRHTableOpen(trips, dir.path()));
    trips.setOrder(0);
    add("2024.02.01", "KIM", "10:00");      // 1
    add("2024.02.29", "KIMS", "17:00");     // 2
    add("2024.03.01", "KIM", "23:59");      // 3
    add("2024.02.15", "O\"NEIL", "16:59");  // 4
    add("2024.02.16", "A'B\"C", "12:00");   // 5
  }
  void add(const char* date, const char* driver, const char* time) {
    addRow(trips, {{"DRH04", std::string(date)},
                   {"DRH10", std::string(driver)},
                   {"DRH15", std::string(time)}});
  }
  TempDir dir;
  xb::Table trips;
};

TEST(ReportScopeTitle, NamesTheScope) {
  ScopeDates dates{"2024.05.03", "2024.05", "2024.05.01", "2024.05.31"};
  EXPECT_EQ(reports::scopeTitle("R", Scope::Day, dates), "R" + Cp949(" ( 일별: ") + "2024.05.03 )");
  EXPECT_EQ(reports::scopeTitle("R", Scope::Month, dates), "R" + Cp949(" ( 월별: ") + "2024.05 )");
  EXPECT_EQ(reports::scopeTitle("R", Scope::Period, dates),
            "R" + Cp949(" ( 기간별: ") + "2024.05.01 ~ 2024.05.31 )");
  const ScopeDates defaults = reports::defaultScopeDates(QDate(2024, 5, 17));
  EXPECT_EQ(defaults.day, "2024.05.17");
  EXPECT_EQ(defaults.month, "2024.05");
  EXPECT_EQ(defaults.from, "2024.05.01");
  EXPECT_EQ(defaults.to, "2024.05.17");
}

TEST_F(ReportScopeTest, ConditionsSelectTheRowsTheyName) {
  // The period runs from the 15th to the 29th: rows 4 and 2 lie on its ends and row 5 between
  // them, while row 1 comes before it and row 3, of 1 March, after. Row 3 also falls outside the
  // month prefix 2024.02.
  const ScopeDates february{"2024.02.29", "2024.02", "2024.02.15", "2024.02.29"};
  // KIM also begins row 2's KIMS, which tells the whole-name match from the beginning match. The
  // name in row 5 holds both kinds of quote, so neither kind alone could enclose it. Pasted in
  // raw, the text with .or. .T. would select all five rows; taken as a name it matches none. The
  // time range keeps row 2 at 17:00 and leaves out row 4 at 16:59.
  struct Case {
    const char* what;
    std::string filter;
    std::vector<uint32_t> rows;
  } cases[] = {
      {"month", reports::scopeCondition("DRH04", Scope::Month, february), {1, 2, 4, 5}},
      {"day", reports::scopeCondition("DRH04", Scope::Day, february), {2}},
      {"period ends included",
       reports::scopeCondition("DRH04", Scope::Period, february),
       {2, 4, 5}},
      {"whole driver name",
       ConditionText(reports::scopeCondition("DRH04", Scope::Month, february))
           .whole("DRH10", "KIM", 10)
           .text(),
       {1}},
      {"driver as a beginning", ConditionText().startsWith("DRH10", "KIM").text(), {1, 2, 3}},
      {"double quote", ConditionText().whole("DRH10", "O\"NEIL", 10).text(), {4}},
      {"both quotes", ConditionText().whole("DRH10", "A'B\"C", 10).text(), {5}},
      {"quote cannot widen", ConditionText().startsWith("DRH10", "\" .or. .T. .or. \"").text(), {}},
      {"time range", ConditionText().between("DRH15", "17:00", "23:59").text(), {2, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(selected(trips, c.filter), c.rows) << c.what << ": " << c.filter;
}

}  // namespace
