// "Highest + 1" numbers (customer, shop, driver, reception, document and
// ledger-row numbers) taken under the table lock, so two PCs never take the
// same number.
//
// Number keys are text fields (width 10 as a rule), right-aligned, padded
// with blanks on the left, without leading zeros. The highest number is read
// through a tag whose key is exactly the field when the table has one (the
// last key that is a number), else by a scan; deleted rows do not count.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// The next free number of `keyField`, padded on the left to the field's
// width, as it is stored. Clears the cursor's filter and scope for the look
// and puts the filter and order back; the current row is then unspecified.
// Fails with NotFound for an unknown field, InvalidArgument (Korean) when
// the number no longer fits the field, or the engine's error.
// REQUIRES: `t` holds its table lock (or exclusive use), so nobody appends
// between the look and the append.
xb::Status nextNumber(xb::Table& t, std::string_view keyField, std::string* number);

// Takes the table lock of `t` (waiting like Table::lockTable), appends a row
// with the next number in `keyField` (written into *number) and leaves it
// current and locked: the caller fills it, commit()s and unlock()s, which
// also releases the table lock. On failure nothing is appended and every
// lock of the cursor is released.
xb::Status appendNumbered(xb::Table& t, std::string_view keyField, std::string* number);

// Codes counted within a scope and unique in it across several tables, as
// the reception numbers of a day across the open receptions and the closed
// trips. A source is a table, a tag whose key begins with the scope field
// (so a seek on the scope finds its rows) and the code field; a source
// without a scope field is searched by its code alone, over every scope.
struct CodeSource {
  xb::Table* table = nullptr;
  const char* tag = "";         // tag on scopeField (or on codeField when scopeField is empty)
  const char* scopeField = "";  // empty: the code is unique over the whole table
  const char* codeField = "";
};

// The highest code (text order, right-trimmed) that any of `sources` holds
// in `scope`; empty when none. Sources without a scope field are skipped.
// Every cursor keeps its order; the current rows are then unspecified.
xb::Status highestCodeInScope(const std::vector<CodeSource>& sources, std::string_view scope,
                              std::string* highest);

// `wanted` when no source holds it in `scope`, else the first code of
// `next`(wanted), `next`(next(wanted)), ... that none holds, never wider
// than `width`. Fails with InvalidArgument (Korean, naming `what`) when the
// codes run out.
// REQUIRES: the caller holds the table lock of the table the code goes to,
// and rows of the other sources gain codes only under that same lock (a
// closed trip takes its code from a reception it removes under its lock).
xb::Status claimCodeInScope(const std::vector<CodeSource>& sources, std::string_view scope,
                            std::string wanted, size_t width,
                            const std::function<std::string(const std::string&)>& next,
                            const QString& what, std::string* code);

}  // namespace data
