// Setting several fields of a row change at once: the fields named in one
// list, their values in the same order in another.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/RowFields.h"
#include "data/units/RowChange.h"

void setTexts(data::RowChange& change, FieldNames fields,
              std::initializer_list<std::string_view> values);
void setInts(data::RowChange& change, FieldNames fields, std::initializer_list<int64_t> values);
