// The rows a cursor's filter can let through, looked up in the index
// instead of read. A filter whose passing rows must hold in a tag's leading
// field a value it names (a customer's number, a caller's digits, a month
// of dates: `FIELD = "text"`, `FIELD >= "a" .and. FIELD <= "b"`, joined by
// .OR., or one side of an .AND.) names its candidates by walking those key
// ranges; no row outside them needs reading (VisibleRows::narrow()).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/Status.h"
#include "platform/table/TableState.h"

namespace xb {

// Finds in `st`'s tags the rows every row `filter` lets through is among,
// sorted, each once. *found is false, with nothing in *rows, when no tag
// serves one of the filter's ranges, or when the candidates are so many
// that reading the rows costs less. A tag serves a range when it holds
// every row the range can let through: built, not unique, its key
// beginning with the range's character field, and its condition one of
// "!deleted()" (deleted rows are never shown), "!EMPTY(field)" with no
// blank value in the range (EMPTY() takes tabs and line ends for blanks
// too), or "LEN(TRIM(field))>n" with every value in the range beginning
// with more than n characters once trimmed, joined by .AND..
// Fails with a read's Status.
// REQUIRES: the index held (TableState::beginRead()).
Status filterCandidates(TableState& st, const Expression& filter, std::vector<uint32_t>* rows,
                        bool* found);

}  // namespace xb
