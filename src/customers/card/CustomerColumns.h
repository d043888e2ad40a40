// The customer columns of the quick search's grid and of the all-customers
// list, with the card's field titles.
#pragma once

#include <vector>

#include "common/grids/TableModel.h"

// Number, name, vehicle, class, registration date, member number,
// telephone, mobile and the two address lines; `withPostcodeAndNotes` adds
// the postcode before the address and the two position notes after it.
std::vector<TableColumn> customerListColumns(bool withPostcodeAndNotes);
