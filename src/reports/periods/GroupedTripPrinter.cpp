// The grouped walk of the period reports.
#include "reports/periods/GroupedTripPrinter.h"

#include "reports/periods/TripRowValues.h"

namespace reports {

namespace {

// Prints the rows in group order, adding each to the sums of its group and of the whole run. A row
// whose key differs from the one before first prints the subtotal lines from the finished group's
// sums, which are cleared only afterwards; the page footer draws on the same sums. reportBegin()
// has to come before the first record(), as it resets this state and finds the field numbers the
// rows are read by.
void add(TripSums& sums, const TripSums& row) {
  sums.rows += row.rows;
  sums.fare += row.fare;
  sums.fareExtra += row.fareExtra;
  sums.deposit += row.deposit;
  sums.shopPay += row.shopPay;
  sums.free += row.free;
}

}  // namespace

GroupedTripPrinter::GroupedTripPrinter(const std::filesystem::path& dataFolder, xb::Table& table,
                                       const ReportForm& form, std::string prefix,
                                       std::string groupField, RecordValues recordValues)
    : PeriodReport(dataFolder, table, form),
      prefix_(std::move(prefix)),
      groupField_(std::move(groupField)),
      recordValues_(std::move(recordValues)) {}

void GroupedTripPrinter::reportBegin() {
  sequence_ = 0;
  started_ = false;
  previousKey_.clear();
  groupStart_ = true;
  group_ = {};
  total_ = {};
  const ReportRows& walked = rows();
  groupIndex_ = walked.fieldIndex(groupField_);
  fare_ = walked.fieldIndex(field("11"));
  extra_ = walked.fieldIndex(field("24"));
  deposit_ = walked.fieldIndex(field("14"));
  shopPay_ = walked.fieldIndex(field("23"));
  freeMark_ = walked.fieldIndex(field("41"));
}

void GroupedTripPrinter::printSubtotal() {
  print(7, subtotalValues());
  print(8, subtotalValues());
}

void GroupedTripPrinter::record() {
  // Leaves before previousKey_ is touched, so a skipped row between two rows of one group does not
  // split it.
  if (SkipRow && SkipRow()) return;
  ++sequence_;
  const ReportRows& walked = rows();
  const std::string key = walked.getString(groupIndex_);
  // An empty key on the first row would equal the cleared previousKey_; started_ keeps that row
  // from passing as a continuation.
  const bool sameGroup = started_ && key == previousKey_;
  if (started_ && !sameGroup) {
    if (!NoGroupSubtotals) printSubtotal();
    group_ = {};
    groupStart_ = true;
  }
  const std::optional<std::string_view> filled =
      FilledRecordLine ? FilledRecordLine(!sameGroup) : std::nullopt;
  if (filled && !groupStart_) {
    printFilled(*filled);
  } else {
    const std::vector<TemplateValue> values = recordValues_(!sameGroup);
    if (groupStart_) print(5, values);
    if (filled) {
      printFilled(*filled);
    } else {
      print(6, values);
    }
  }

  TripSums row;
  row.rows = 1;
  row.fare = wholeNumber(walked, fare_);
  // A fare of 10000 with 2000 extra adds 10000 to fare and 12000 to fareExtra.
  row.fareExtra = row.fare + wholeNumber(walked, extra_);
  row.deposit = wholeNumber(walked, deposit_);
  row.shopPay = wholeNumber(walked, shopPay_);
  // A mark of nothing but spaces and NUL bytes, or an empty one, counts as not free. The explicit
  // length 2 keeps the NUL in the set, where a plain literal would end before it.
  row.free =
      walked.getString(freeMark_).find_first_not_of(std::string_view(" \0", 2)) == std::string::npos
          ? 0
          : 1;
  add(group_, row);
  add(total_, row);
  previousKey_ = key;
  started_ = true;
  groupStart_ = false;
}

void GroupedTripPrinter::pageFooter() {
  if (atEnd()) {
    // No later row changes the key after the last group, so its subtotal is printed here.
    if (SubtotalsAtEnd && !NoGroupSubtotals) printSubtotal();
    print(9, bottomValues());
    print(10, bottomValues());
  }
  print(11, bottomValues());
  print(12, bottomValues());
}

std::vector<TemplateValue> GroupedTripPrinter::subtotalValues() const {
  return {{".SUM11", masked(group_.fare, kAmountMask)},
          {".SUM14", masked(group_.deposit, kAmountMask)},
          {".SUM23", masked(group_.shopPay, kAmountMask)},
          {".SUM41", padded(group_.free, 5)},
          {".CNT", padded(group_.rows, 4)},
          {".S1124", masked(group_.fareExtra, kAmountMask)}};
}

std::vector<TemplateValue> GroupedTripPrinter::bottomValues() const {
  std::vector<TemplateValue> values = subtotalValues();
  values.insert(values.end(), {{".TOT11", masked(total_.fare, kAmountMask)},
                               {".TOT14", masked(total_.deposit, kAmountMask)},
                               {".TOT23", masked(total_.shopPay, kAmountMask)},
                               {".TOT41", padded(total_.free, 5)},
                               {".SEQ", padded(sequence_, 4)},
                               {".T1124", masked(total_.fareExtra, kAmountMask)},
                               {".T1423", groupedNumber(total_.deposit + total_.shopPay)}});
  return values;
}

}  // namespace reports
