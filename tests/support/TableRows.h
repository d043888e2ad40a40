// Rows appended to the tables of a test's fixture, one committed row from a
// list of field/value pairs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/table/Table.h"

// A value as a test writes it: text (CP949; numbers, "T"/"F" and memo texts
// are read by the field's type) or a whole number.
using FieldValue = std::variant<std::string, int64_t>;
using FieldValues = std::vector<std::pair<std::string, FieldValue>>;

// Appends a row holding `fields` to the open `table` and commits it, through
// the row guard (a lock it took is released; lockTable() stays held); the
// cursor stays on the new row. The first step the engine refuses stops it,
// the row is discarded, and the Status names the field it failed on.
xb::Status tryAddRow(xb::Table& table, const FieldValues& fields);

// The same, failing the current test at the step that was refused.
void addRow(xb::Table& table, const FieldValues& fields);
// Opens `dbf` shared for the one row and closes it again.
void addRow(const std::filesystem::path& dbf, const FieldValues& fields);
