// The grid columns of an invoice item line (LST02 to LST19), amounts shown
// as whole numbers grouped by thousands.
#pragma once

#include <vector>

#include "common/grids/TableModel.h"

std::vector<TableColumn> invoiceLineColumns();
