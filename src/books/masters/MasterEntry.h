// Saving and deleting a row of the bank, loan and card masters (SLG, SLL,
// SLD): one row each, through the row guard. Nothing is validated: a blank
// name is stored, and the books keep their copies of a renamed or deleted
// name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

// Field name and value as the panel holds it: CP949 text for text fields,
// the typed text (read with StrToIntLoose) for number fields.
using MasterFields = std::vector<std::pair<std::string, std::string>>;

// Writes `fields` into row `recNo`, or a new row when recNo is 0; only the
// fields that changed are written. A row another PC deleted meanwhile fails
// with the guard's refusal; a value wider than its field with the engine's
// InvalidArgument. Either way nothing is written and no row is added.
xb::Status saveMasterRow(xb::Table& master, const MasterFields& fields, uint32_t recNo);

// Deletes row `recNo`; refused as saveMasterRow when it is gone.
xb::Status deleteMasterRow(xb::Table& master, uint32_t recNo);

// The delete confirmation for the current row (CP949): the name field as
// stored, a blank, the second field as stored, two carriage returns and
// " 확실히 삭제하겠습니까 ?".
std::string deleteQuestion(const xb::Table& master);

}  // namespace books
