// The number a new customer or shop card proposes: the next free SLM05 read
// under the table lock, with the highest one taken so far.
#pragma once

#include <string>

#include "platform/table/Table.h"

// Sets `next` to the next free SLM05 of `cards` and `highest` to the one
// before it (both as stored, width 10). The cursor keeps its order and row.
xb::Status proposeCardNumber(xb::Table& cards, std::string* highest, std::string* next);
