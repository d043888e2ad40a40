// The write-through of a cell the operator edited in a grid over a table.
#pragma once

#include <QVariant>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/table/Status.h"

class TableModel;

// Writes `value` of model row `row` to its record: the text converted to
// CP949 (an unencodable text is told and nothing written), `write` run on
// the row's record number, a refusal told. The model reads its rows again
// once the view has closed its editor: a reset at once would pull the editor
// out from under the view's commit. Answers whether the write succeeded; a
// row gone from the model writes nothing.
bool writeEditedCell(
    TableModel& model, int row, const QVariant& value,
    const std::function<xb::Status(uint32_t recNo, const std::string& text)>& write);
