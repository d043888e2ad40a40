// Copying fields of a cursor's current row into the members of a plain
// struct: the fields named in one list, their targets in the same order in
// another, instead of one assignment a field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/table/Table.h"

using FieldNames = std::initializer_list<const char*>;

// Each field as stored (blank-padded).
void readTexts(const xb::Table& row, FieldNames fields,
               std::initializer_list<std::string*> targets);
// Each field without its trailing blanks.
void readTrimmed(const xb::Table& row, FieldNames fields,
                 std::initializer_list<std::string*> targets);
// Each field as a whole number (decimals dropped).
void readNumbers(const xb::Table& row, FieldNames fields, std::initializer_list<int64_t*> targets);
