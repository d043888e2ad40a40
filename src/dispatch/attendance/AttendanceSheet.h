// The placeholder values of the attendance sheet's template lines, from the
// month table's current row and the sheet's counters.
#pragma once

#include <cstdint>
#include <vector>

#include "print/ReportTemplate.h"

namespace xb {
class Table;
}

namespace attendance {

// The last line of the template DRPRT#05 (lines 0..14).
constexpr int kSheetTemplateLast = 14;

// ".W01" .. ".W31": the weekday names from `firstWeekday` (1 = Sunday) on,
// blank past the month's `days`.
std::vector<TemplateValue> weekdayValues(int firstWeekday, int days);
// ".D01" .. ".D31", ".SEQ" ("%4d" of `seq`), ".M01" .. ".M04" of the row.
std::vector<TemplateValue> driverValues(const xb::Table& month, int seq);
// ".S01" .. ".S31" and ".E01" .. ".E31" of the row.
std::vector<TemplateValue> timeValues(const xb::Table& month);
// ".SUM03", ".SUM04": the totals grouped by thousands in the width of "9,999".
std::vector<TemplateValue> totalValues(int64_t late, int64_t absent);

}  // namespace attendance
