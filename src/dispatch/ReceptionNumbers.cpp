// The day's reception numbers.
#include "dispatch/ReceptionNumbers.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace {

// Hands out reception numbers in two steps: a proposal reads the day's last number through one
// index, and a claim tests candidates through another until one is free. Both switch the index
// order of the caller's cursor, so each holds an OrderKeeper that puts the order back on every
// return. The cursor's position is not restored.
const int kNumberWidth = 10;
// A day does not hold this many receptions; past it something is wrong.
const int kMostTries = 100000;

// Restores the cursor's order whichever way the caller leaves.
class OrderKeeper {
 public:
  // The order is saved on construction, so a keeper has to exist before useTag switches the index.
  explicit OrderKeeper(xb::Table& t) : t_(t), order_(t.order()) {}
  ~OrderKeeper() { t_.setOrder(order_); }

 private:
  xb::Table& t_;
  int order_;
};

xb::Status useTag(xb::Table& drd, const char* tag) {
  if (drd.setOrder(tag)) return xb::Status::ok();
  return xb::Status::error(xb::StatusCode::NotFound,
                           QString("접수자료 색인(%1)이 없습니다. (DRD.DBF)").arg(tag));
}

xb::Status taken(xb::Table& drd, const std::string& number, bool* isTaken) {
  // A failed seek is returned as an error, while a number that is simply not there is a normal
  // answer through isTaken.
  if (xb::Status s = drd.seek(FitRight(number, kNumberWidth, ' '), false); !s) return s;
  *isTaken = drd.found();
  return xb::Status::ok();
}

}  // namespace

std::string firstReceptionNumber(std::string_view date) {
  // SubStr counts from 1: in "2026.12.10" positions 3, 6 and 9 give "26", "12" and "10".
  return SubStr(date, 3, 2) + SubStr(date, 6, 2) + SubStr(date, 9, 2) + "0001";
}

std::string firstRestoredNumber(std::string_view date) {
  return SubStr(date, 6, 2) + "-A" + SubStr(date, 9, 2) + "0001";
}

xb::Status proposeReceptionNumber(xb::Table& drd, std::string_view date, bool restored,
                                  std::string* number) {
  OrderKeeper keep(drd);
  if (xb::Status s = useTag(drd, "DRD0430"); !s) return s;
  if (xb::Status s = drd.seek(date, false); !s) return s;
  if (drd.found())
    *number = NextCode(drd.getTrimmed("DRD30"), 1);
  else
    *number = restored ? firstRestoredNumber(date) : firstReceptionNumber(date);
  return xb::Status::ok();
}

xb::Status claimReceptionNumber(xb::Table& drd, std::string_view date, std::string_view wanted,
                                std::string* number) {
  std::string candidate = TrimStr(wanted);
  if (candidate.empty()) {
    // This runs before the keeper below exists; the proposal has already put the order back when
    // that keeper saves it.
    if (xb::Status s = proposeReceptionNumber(drd, date, false, &candidate); !s) return s;
  }
  OrderKeeper keep(drd);
  if (xb::Status s = useTag(drd, "DRD30"); !s) return s;
  for (int i = 0; i < kMostTries; ++i) {
    // Stops a wanted number that is too long from the start as well as one that outgrew the width
    // while counting up.
    if (candidate.size() > size_t(kNumberWidth)) break;
    bool isTaken = true;
    if (xb::Status s = taken(drd, candidate, &isTaken); !s) return s;
    if (!isTaken) {
      *number = candidate;
      return xb::Status::ok();
    }
    candidate = NextCode(candidate, 1);
  }
  return xb::Status::error(xb::StatusCode::InvalidArgument,
                           "더 이상 사용할 수 있는 접수번호가 없습니다. (DRD.DBF)");
}
