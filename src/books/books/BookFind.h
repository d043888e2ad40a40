// The search of the books' find dialogs and the keys of their order
// dialogs, without a window.
#pragma once

#include <string>
#include <vector>

#include "platform/table/Table.h"

namespace books {

// What the find dialog asks for (CP949 texts as typed).
struct FindRequest {
  std::string text;            // trimmed before searching
  std::string field;           // the field searched, e.g. "SLB02"
  bool caseSensitive = false;  // otherwise ASCII letters are compared upper-cased
  bool middle = true;          // the text anywhere in the field, else the whole field
  bool fromStart = true;       // from the first row, else from the row after the current
};

// Walks the table in its current order and filter from where `request`
// says; on the first row whose field matches answers true with the cursor
// on it, otherwise false with the cursor at the end. With `middle` an empty
// text never matches; without it, it matches a blank field.
bool findRow(xb::Table& table, const FindRequest& request);

// The found row's `fields`, each trimmed, joined with ", " (CP949).
std::string foundLine(const xb::Table& table, const std::vector<std::string>& fields);

// The order dialogs' keys: whether `key` (a character typed) closes the
// dialog ("1" to "E"), and the item it picks first (0-based; -1 for none):
// its place in "1".."9","A".."Z", the last item past the end; the
// characters between "9" and "A" pick nothing.
bool orderKeyCloses(char key);
int orderKeyItem(char key, int items);

}  // namespace books
