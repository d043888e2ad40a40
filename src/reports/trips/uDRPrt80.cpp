// The sales-by-day print.
#include "reports/trips/uDRPrt80.h"

#include <optional>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/LinesAhead.h"
#include "reports/periods/MemoryRows.h"
#include "reports/periods/TripRowValues.h"

namespace {

const reports::ReportForm kForm80{"DRPRT#80.txt", "DRPRT#80", 12, 5, 0, 9, true};
constexpr int kRecordLine = 6;  // the template's line of one trip

// The fields the record line prints, each looked up once: a month prints
// up to a million rows.
struct LineFields {
  explicit LineFields(const ReportRows& r)
      : f02(r.fieldIndex("DRH02")),
        f03(r.fieldIndex("DRH03")),
        f04(r.fieldIndex("DRH04")),
        f06(r.fieldIndex("DRH06")),
        f08(r.fieldIndex("DRH08")),
        f10(r.fieldIndex("DRH10")),
        f11(r.fieldIndex("DRH11")),
        f12(r.fieldIndex("DRH12")),
        f13(r.fieldIndex("DRH13")),
        f14(r.fieldIndex("DRH14")),
        f15(r.fieldIndex("DRH15")),
        f16(r.fieldIndex("DRH16")),
        f20(r.fieldIndex("DRH20")),
        f23(r.fieldIndex("DRH23")),
        f24(r.fieldIndex("DRH24")),
        f41(r.fieldIndex("DRH41")) {}
  int f02, f03, f04, f06, f08, f10, f11, f12, f13, f14, f15, f16, f20, f23, f24, f41;
};

// The record line's values of one row, the date first; `field(n)` gives
// field number n of the row as stored.
template <typename Field>
std::vector<TemplateValue> lineValues(const LineFields& f, const Field& field, bool keyShown) {
  static const std::string cancelMark = cp949::fromUtf8Lossy("<취소>");
  const bool cancelled =
      field(f.f20).find_first_not_of(std::string_view(" \0", 2)) != std::string::npos;
  const int64_t fare = reports::wholeNumber(field(f.f11));
  const auto amount = [&](int n) {
    return reports::masked(reports::wholeNumber(field(n)), reports::kAmountMask);
  };
  // Built in place: a list of pairs in braces would be copied whole.
  std::vector<TemplateValue> values;
  values.reserve(15);
  const auto add = [&values](const char* key, std::string value) {
    values.emplace_back(key, std::move(value));
  };
  add(".DRH04", keyShown ? std::string(field(f.f04)) : std::string());
  add(".DRH10", std::string(field(f.f10)));
  add(".DRH02", cancelled ? cancelMark : std::string(field(f.f02)));
  add(".DRH12", cancelled ? std::string() : std::string(field(f.f12)));
  add(".DRH11", reports::masked(fare, reports::kAmountMask));
  add(".DRH13", std::string(field(f.f13)));
  add(".DRH16", std::string(field(f.f16)));
  add(".DRH14", amount(f.f14));
  add(".DRH23", amount(f.f23));
  add(".DRH03", std::string(field(f.f03)));
  add(".DRH06", std::string(field(f.f06)));
  add(".DRH08", std::string(field(f.f08)));
  add(".DR15", std::string(field(f.f15)));
  add(".D1124", reports::masked(fare + reports::wholeNumber(field(f.f24)), reports::kAmountMask));
  add(".DRH41", std::string(field(f.f41)));
  return values;
}

}  // namespace

bool TDRPrt80::PrintSalesByDay(const std::string& title) {
  // The fields the lines and sums print, and the customer Keep asks for.
  std::vector<std::string> fields{"DRH02", "DRH03", "DRH04", "DRH06", "DRH08", "DRH10",
                                  "DRH11", "DRH12", "DRH13", "DRH14", "DRH15", "DRH16",
                                  "DRH20", "DRH23", "DRH24", "DRH41"};
  if (Keep) fields.push_back("DRH01");
  reports::MemoryRows rows(std::move(fields));
  // Rows lying in date order (closing appends a day's trips together) are
  // walked on the cursor; rows scattered through the file, or to be kept
  // by Keep, are read into memory in one pass in file order first.
  bool held = bool(Keep);
  xb::Status status = held ? rows.read(table_) : rows.readWhenScattered(table_, &held);
  if (status && Keep) status = rows.keepWhere([&](bool* keep) { return Keep(rows, keep); });
  if (!status) {
    ShowError(status.message());
    return false;
  }
  TableRows cursor(table_);
  ReportRows& r = held ? static_cast<ReportRows&>(rows) : cursor;
  const LineFields f(r);
  reports::GroupedTripPrinter printer(dataFolder_, table_, kForm80, "DRH", "DRH04",
                                      [&](bool keyShown) {
                                        return lineValues(
                                            f, [&r](int n) { return r.getString(n); }, keyShown);
                                      });
  // Held rows have their record lines filled on a second thread while the
  // print writes the lines before them. Such a line shows the date where
  // it differs from the row above, as the printer does from a walk's first
  // row on; a row it shows otherwise is filled here.
  std::optional<reports::LinesAhead> ahead;
  if (held) {
    const auto dateShown = [&rows, &f](size_t row) {
      return row == 0 || rows.fieldAt(row, f.f04) != rows.fieldAt(row - 1, f.f04);
    };
    ahead.emplace(rows.size(), [&rows, &f, &printer, dateShown](size_t row, std::string* out) {
      const auto field = [&](int n) { return rows.fieldAt(row, n); };
      *out +=
          FillTemplateLine(printer.templateLine(kRecordLine), lineValues(f, field, dateShown(row)));
    });
    printer.FilledRecordLine = [&, dateShown](bool keyShown) -> std::optional<std::string_view> {
      const size_t row = rows.position();
      if (keyShown != dateShown(row)) return std::nullopt;
      return ahead->take(row);
    };
  }
  printer.walk(r);
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  printer.NoGroupSubtotals = NoGroupSubtotals;
  return printer.Execute(title);
}
