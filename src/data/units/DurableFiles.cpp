// Flushing the files of committing units.
#include "data/units/DurableFiles.h"

#include "data/units/RowUndo.h"

namespace data {

xb::Status flushUnitTables(const std::vector<const xb::Table*>& tables) {
  for (const xb::Table* t : tables) {
    // A served table's changes are the server's, made for no owner.
    if (xb::Status s = flushTableFiles(t->path(), !t->isServed()); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace data
