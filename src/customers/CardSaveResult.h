// What saving a customer or a partner-shop card came to, and the steps
// both saves share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Status.h"

enum class SaveOutcome {
  Saved,
  NumberTaken,  // blank or existing number: nothing written, ask the number question
  Failed        // status says why; nothing written
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Failed;
  xb::Status status;
  std::string number;  // the saved card's number, as stored
  uint32_t recNo = 0;  // its row
};

SaveResult saveFailed(xb::Status s);
SaveResult saveDone(std::string number, uint32_t recNo);
SaveResult numberTaken();

// Appends a new card to `cards` within `unit`: with `allocate` under the
// next free SLM05, else under *number (padded to 10 here), which must be
// neither blank nor taken; then *taken is set and nothing is appended.
// `change(withNumber)` gives the row, with or without the number field.
xb::Status appendNewCard(data::UnitOfWork& unit, xb::Table& cards, bool allocate,
                         const std::function<data::RowChange(bool withNumber)>& change,
                         std::string* number, bool* taken);
