// The steps the customer and shop card saves share.
#include "customers/CardSaveResult.h"

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"

// Builds the outcomes of a card save and does the append they report on. A failed result relies on
// the default outcome, Failed, and only adds the status.
SaveResult saveFailed(xb::Status s) {
  SaveResult r;
  r.status = std::move(s);
  return r;
}

SaveResult saveDone(std::string number, uint32_t recNo) {
  SaveResult r;
  r.outcome = SaveOutcome::Saved;
  r.number = std::move(number);
  r.recNo = recNo;
  return r;
}

SaveResult numberTaken() {
  SaveResult r;
  r.outcome = SaveOutcome::NumberTaken;
  return r;
}

xb::Status appendNewCard(data::UnitOfWork& unit, xb::Table& cards, bool allocate,
                         const std::function<data::RowChange(bool withNumber)>& change,
                         std::string* number, bool* taken) {
  *taken = false;
  // The number is chosen during the append, so the row is requested without its number field.
  if (allocate) return unit.appendNumbered(cards, "SLM05", change(false), number);
  *number = PadLeft(TrimStr(*number), 10, ' ');
  if (TrimStr(*number).empty() || SeekRecNo(cards, "SLM05", *number, false) != 0) {
    *taken = true;
    // A blank or taken number answers ok, so the caller has to look at *taken as well as the
    // status.
    return xb::Status::ok();
  }
  return unit.append(cards, change(true));
}
