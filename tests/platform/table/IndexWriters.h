// Writers of the index tests' table that keep no reference: each step
// reads what it changes from the file, so that several of them, in several
// processes, may write at once. The orders are then checked against the
// rows read back (IndexReference.h).
#pragma once

#include <random>

#include "platform/table/Table.h"

namespace indexref {

// One random write on the open table `t`: appends a row or a batch of rows
// under the table lock, changes, deletes or recalls a row, or rewrites the
// amounts of a few rows in one batch. Every lock it takes is released.
xb::Status writeAtRandom(xb::Table& t, std::mt19937& gen);

// A row appended with random values, committed and unlocked.
xb::Status appendRandomRow(xb::Table& t, std::mt19937& gen);

}  // namespace indexref
