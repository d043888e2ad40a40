// The sales-by-day print.
#include "reports/trips/uDRPrt80.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupedTripPrinter.h"
#include "reports/periods/TripRowValues.h"

namespace {
const reports::ReportForm kForm80{"DRPRT#80.txt", "DRPRT#80", 12, 5, 0, 9, true};
}

bool TDRPrt80::PrintSalesByDay(const std::string& title) {
  xb::Table& t = table_;
  // A month prints up to a million rows: each field is looked up once.
  const auto at = [&t](const char* name) { return t.fieldIndex(name); };
  const int f02 = at("DRH02"), f03 = at("DRH03"), f04 = at("DRH04"), f06 = at("DRH06"),
            f08 = at("DRH08"), f10 = at("DRH10"), f11 = at("DRH11"), f12 = at("DRH12"),
            f13 = at("DRH13"), f14 = at("DRH14"), f15 = at("DRH15"), f16 = at("DRH16"),
            f20 = at("DRH20"), f23 = at("DRH23"), f24 = at("DRH24"), f41 = at("DRH41");
  const std::string cancelMark = cp949::fromUtf8Lossy("<취소>");
  reports::GroupedTripPrinter printer(
      dataFolder_, t, kForm80, "DRH", "DRH04", [&](bool keyShown) -> std::vector<TemplateValue> {
        const bool cancelled =
            t.getString(f20).find_first_not_of(std::string_view(" \0", 2)) != std::string::npos;
        const int64_t fare = reports::wholeNumber(t, f11);
        // Built in place: a list of pairs in braces would be copied whole.
        std::vector<TemplateValue> values;
        values.reserve(15);
        const auto add = [&values](const char* key, std::string value) {
          values.emplace_back(key, std::move(value));
        };
        add(".DRH04", keyShown ? t.getString(f04) : std::string());
        add(".DRH10", t.getString(f10));
        add(".DRH02", cancelled ? cancelMark : t.getString(f02));
        add(".DRH12", cancelled ? std::string() : t.getString(f12));
        add(".DRH11", reports::masked(fare, reports::kAmountMask));
        add(".DRH13", t.getString(f13));
        add(".DRH16", t.getString(f16));
        add(".DRH14", reports::amountText(t, f14));
        add(".DRH23", reports::amountText(t, f23));
        add(".DRH03", t.getString(f03));
        add(".DRH06", t.getString(f06));
        add(".DRH08", t.getString(f08));
        add(".DR15", t.getString(f15));
        add(".D1124", reports::masked(fare + reports::wholeNumber(t, f24), reports::kAmountMask));
        add(".DRH41", t.getString(f41));
        return values;
      });
  printer.SubtotalsAtEnd = SubtotalsAtEnd;
  printer.NoGroupSubtotals = NoGroupSubtotals;
  return printer.Execute(title);
}
