// The rows a cursor's filter can let through, looked up in the index
// instead of read. A filter whose passing rows must begin a tag's key with
// known text (a customer's number, a caller's digits: `FIELD = "text"`,
// joined by .OR., or one side of an .AND.) names its candidates with a seek
// per term; no row outside them needs reading (VisibleRows::narrow()).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/Status.h"
#include "platform/table/TableState.h"

namespace xb {

// Finds in `st`'s tags the rows every row `filter` lets through is among,
// sorted, each once. *found is false, with nothing in *rows, when no tag
// serves one of the filter's terms, or when the candidates are so many
// that reading the rows costs less. A tag serves a term when it holds
// every row the term can let through: built, not unique, its key beginning
// with the term's character field, and its condition one of "!deleted()"
// (deleted rows are never shown), "!EMPTY(field)" with text that is not
// blank, or "LEN(TRIM(field))>n" with text longer than n once trimmed,
// joined by .AND.. Fails with a read's Status.
// REQUIRES: the index held (TableState::beginRead()).
Status filterCandidates(TableState& st, const Expression& filter, std::vector<uint32_t>* rows,
                        bool* found);

}  // namespace xb
