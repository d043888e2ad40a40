// The registrations list by region.
#include "customers/registers/uDRPrt04.h"

#include <QDate>
#include <string>
#include <vector>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

namespace {

// Template lines: 0-5 page header, 6 record, 8-9 and 11-13 the subtotal
// blocks, 15-16 the total, 17-18 the page footer.
constexpr int kLastLine = 21;
constexpr int kHeaderLines = 6;
constexpr int kTitleLine = 3;
constexpr int kRecord = 6;

std::string sum(int64_t count) { return NumberMaskFormat(std::to_string(count), "99,999"); }

}  // namespace

// A control-break report: Execute, at the end, drives the callbacks set here, which share the
// counters and flags by reference. OnRecord compares each postcode with the one before and prints
// the subtotals of a group that has just ended ahead of the new record. This relies on postcode
// order; in another order one district would be split into several groups, each with its own
// subtotal.
void TDRPrt04::PrintRegionRegister(const QString& title, bool rangeChoice) {
  std::vector<std::string> layout;
  if (!LoadTemplate(dataFolder_, "DRPRT#04.txt", layout, kLastLine)) return;
  TxDBReport report;
  report.Prepare(title, "DRPRT#04", 10, customers_, dataFolder_);
  report.RangeChoice = rangeChoice;
  bool first = true, provinceDue = true, districtDue = true;
  std::string province, district;
  int64_t inDistrict = 0, inProvince = 0, inReport = 0;
  int page = 1;
  auto sums = [&] {
    return std::vector<TemplateValue>{{".SUM_GUGUN", sum(inDistrict)},
                                      {".SUM_SIDO", sum(inProvince)},
                                      {".SUM_ALL", sum(inReport)}};
  };
  // Prints the given template lines one below the other from the current position, so the numbers
  // choose a layout and not a place on the paper. The same line may appear twice in a list.
  auto print = [&](std::initializer_list<int> lines, const std::vector<TemplateValue>& values) {
    for (int i : lines)
      report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1,
                              FillTemplateLine(layout[size_t(i)], values));
  };
  report.OnReportBegin = [&] {
    // province and district need no reset: with first true, OnRecord loads them from the first
    // record.
    first = provinceDue = districtDue = true;
    inDistrict = inProvince = inReport = 0;
    page = 1;
  };
  report.OnPageHeader = [&] {
    const std::vector<TemplateValue> header = {
        {".TITLE", CenterText(cp949::fromQStringLossy(title), int(layout[kTitleLine].size()))},
        {".DATE", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
        {".PG", PadInt(page, 3, ' ')}};
    for (int i = 0; i < kHeaderLines; ++i)
      report.PrtOn->PrintLine(i + 1, 1, FillTemplateLine(layout[size_t(i)], header));
    ++page;
    // Makes the first record of the new page name its groups again, even in the middle of a
    // district.
    provinceDue = districtDue = true;
  };
  report.OnRecord = [&] {
    const std::string postcode = customers_.getString("SLM21");
    const std::string recordProvince = postcode.substr(0, 1);
    const std::string recordDistrict = postcode.substr(1, 2);
    if (first) {
      province = recordProvince;
      district = recordDistrict;
      first = false;
    }
    // The province is tested first because district digits repeat between provinces: going from
    // 135 to 235 leaves the district at 35, yet both groups end. Going from 135 to 136 ends the
    // district alone. The sums are printed before this record is counted, so they cover the old
    // group.
    if (recordProvince != province) {
      print({11, 12, 11, 8, 9}, sums());
      inDistrict = inProvince = 0;
      provinceDue = districtDue = true;
    } else if (recordDistrict != district) {
      print({11, 12, 13}, sums());
      inDistrict = 0;
      districtDue = true;
    }
    // These two must stay first, since the group names are filled in below by index 0 and 1.
    std::vector<TemplateValue> values = {{".SIDO", ""}, {".GUGUN", ""}};
    for (const char* f : {"SLM01", "SLM02", "SLM05", "SLM07", "SLM12", "SLM27"})
      values.push_back({std::string(".") + f, customers_.getString(f)});
    if (districtDue) {
      const bool named =
          postcodes_.seek(postcode, false) && postcodes_.found() && !postcodes_.deleted();
      districtDue = false;
      values[1].second = named ? postcodes_.getString("GUGUN") : std::string();
      // Tested only under districtDue, so code that sets provinceDue must set districtDue too, or
      // the province name would wait for the next district.
      if (provinceDue) {
        provinceDue = false;
        values[0].second = named ? postcodes_.getString("SIDO") : std::string();
      }
    }
    print({kRecord}, values);
    ++inDistrict;
    ++inProvince;
    ++inReport;
    province = recordProvince;
    district = recordDistrict;
  };
  report.OnPageFooter = [&] {
    // No record follows the last groups to set off their break in OnRecord, so their subtotals are
    // printed here with the total, once the cursor has run out.
    if (customers_.eof()) print({11, 12, 13, 8, 15, 16}, sums());
    print({17, 18}, sums());
  };
  report.Execute();
}
