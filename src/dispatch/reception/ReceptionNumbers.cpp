// The day's reception numbers.
#include "dispatch/reception/ReceptionNumbers.h"

#include "common/xModuleText.h"
#include "data/units/NumberAllocator.h"

namespace {

const size_t kNumberWidth = 10;

data::CodeSource openOfDay(ReceptionTables& t) { return {&t.drd, "DRD04", "DRD04", "DRD30"}; }
data::CodeSource openAnyDay(ReceptionTables& t) { return {&t.drd, "DRD30", "", "DRD30"}; }
data::CodeSource closedOfDay(ReceptionTables& t) { return {&t.drh, "DRH04", "DRH04", "DRH30"}; }

}  // namespace

std::string firstReceptionNumber(std::string_view date) {
  return SubStr(date, 3, 2) + SubStr(date, 6, 2) + SubStr(date, 9, 2) + "0001";
}

std::string firstRestoredNumber(std::string_view date) {
  return SubStr(date, 6, 2) + "-A" + SubStr(date, 9, 2) + "0001";
}

xb::Status proposeReceptionNumber(ReceptionTables& t, std::string_view date, bool restored,
                                  std::string* number) {
  std::string highest;
  if (xb::Status s = data::highestCodeInScope({openOfDay(t), closedOfDay(t)}, date, &highest); !s)
    return s;
  if (!TrimStr(highest).empty())
    *number = NextCode(TrimStr(highest), 1);
  else
    *number = restored ? firstRestoredNumber(date) : firstReceptionNumber(date);
  return xb::Status::ok();
}

xb::Status claimReceptionNumber(ReceptionTables& t, std::string_view date, std::string_view wanted,
                                std::string* number, std::string_view rowDate) {
  std::string candidate = TrimStr(wanted);
  if (candidate.empty()) {
    if (xb::Status s = proposeReceptionNumber(t, date, false, &candidate); !s) return s;
  }
  const auto next = [](const std::string& code) { return NextCode(code, 1); };
  const QString what = QStringLiteral("접수번호");
  // The closed trips of the row's own day are a second scope: a claim holds
  // only when both days are free of it.
  if (!rowDate.empty() && rowDate != date) {
    for (;;) {
      std::string onRowDay;
      if (xb::Status s = data::claimCodeInScope({closedOfDay(t)}, rowDate, candidate,
                                                kNumberWidth, next, what, &onRowDay);
          !s)
        return s;
      if (xb::Status s = data::claimCodeInScope({openAnyDay(t), closedOfDay(t)}, date, onRowDay,
                                                kNumberWidth, next, what, &candidate);
          !s)
        return s;
      if (candidate == onRowDay) break;
    }
    *number = candidate;
    return xb::Status::ok();
  }
  return data::claimCodeInScope({openAnyDay(t), closedOfDay(t)}, date, candidate, kNumberWidth,
                                next, what, number);
}
