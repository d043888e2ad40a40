// The sales-by-day print.
#include "reports/trips/uDRPrt80.h"

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/MemoryRows.h"
#include "reports/periods/TripRowValues.h"

namespace {
const reports::ReportForm kForm80{"DRPRT#80.txt", "DRPRT#80", 12, 5, 0, 9, true};
}

bool TDRPrt80::PrintSalesByDay(const std::string& title) {
  // The fields the lines and sums print, and the customer Keep may ask for.
  reports::MemoryRows rows({"DRH01", "DRH02", "DRH03", "DRH04", "DRH06", "DRH08", "DRH10", "DRH11",
                            "DRH12", "DRH13", "DRH14", "DRH15", "DRH16", "DRH20", "DRH23", "DRH24",
                            "DRH41"});
  // Rows lying in date order (closing appends a day's trips together) are
  // walked on the cursor; rows scattered through the file, or to be kept
  // by Keep, are read into memory in one pass in file order first.
  bool scattered = false;
  xb::Status status = Keep ? xb::Status::ok() : reports::MemoryRows::scattered(table_, &scattered);
  const bool held = Keep || scattered;
  if (status && held) status = rows.read(table_);
  if (status && Keep) status = rows.keepWhere([&](bool* keep) { return Keep(rows, keep); });
  if (!status) {
    ShowError(status.message());
    return false;
  }
  TableRows cursor(table_);
  ReportRows& r = held ? static_cast<ReportRows&>(rows) : cursor;
  // A month prints up to a million rows: each field is looked up once.
  const auto at = [&r](const char* name) { return r.fieldIndex(name); };
  const int f02 = at("DRH02"), f03 = at("DRH03"), f04 = at("DRH04"), f06 = at("DRH06"),
            f08 = at("DRH08"), f10 = at("DRH10"), f11 = at("DRH11"), f12 = at("DRH12"),
            f13 = at("DRH13"), f14 = at("DRH14"), f15 = at("DRH15"), f16 = at("DRH16"),
            f20 = at("DRH20"), f23 = at("DRH23"), f24 = at("DRH24"), f41 = at("DRH41");
  const std::string cancelMark = cp949::fromUtf8Lossy("<취소>");
  reports::GroupedTripPrinter printer(
      dataFolder_, table_, kForm80, "DRH", "DRH04",
      [&](bool keyShown) -> std::vector<TemplateValue> {
        const bool cancelled =
            r.getString(f20).find_first_not_of(std::string_view(" \0", 2)) != std::string::npos;
        const int64_t fare = reports::wholeNumber(r, f11);
        // Built in place: a list of pairs in braces would be copied whole.
        std::vector<TemplateValue> values;
        values.reserve(15);
        const auto add = [&values](const char* key, std::string value) {
          values.emplace_back(key, std::move(value));
        };
        add(".DRH04", keyShown ? r.getString(f04) : std::string());
        add(".DRH10", r.getString(f10));
        add(".DRH02", cancelled ? cancelMark : r.getString(f02));
        add(".DRH12", cancelled ? std::string() : r.getString(f12));
        add(".DRH11", reports::masked(fare, reports::kAmountMask));
        add(".DRH13", r.getString(f13));
        add(".DRH16", r.getString(f16));
        add(".DRH14", reports::amountText(r, f14));
        add(".DRH23", reports::amountText(r, f23));
        add(".DRH03", r.getString(f03));
        add(".DRH06", r.getString(f06));
        add(".DRH08", r.getString(f08));
        add(".DR15", r.getString(f15));
        add(".D1124", reports::masked(fare + reports::wholeNumber(r, f24), reports::kAmountMask));
        add(".DRH41", r.getString(f41));
        return values;
      });
  printer.walk(r);
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  printer.NoGroupSubtotals = NoGroupSubtotals;
  return printer.Execute(title);
}
