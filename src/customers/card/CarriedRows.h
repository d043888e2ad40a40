// The rows of one table that carry a card's number, gathered before a
// renumbering locks them and moved to the new number inside its unit of
// work: a customer's statistics and trips, a shop's ledger, details,
// employees, trips and sales.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/units/UnitOfWork.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct CarriedRows {
  xb::Table table;
  const char* tag = nullptr;    // a tag whose key begins with the number; nullptr: no such tag
  const char* field = nullptr;  // the field holding the number
  std::string suffix;           // follows the number in the field ("C": a shop's ledger key)
  std::vector<uint32_t> rows;

  CarriedRows(const char* tagName, const char* fieldName, std::string keySuffix = {})
      : tag(tagName), field(fieldName), suffix(std::move(keySuffix)) {}
};

// The live rows of `c` whose field holds `number` + suffix, by the tag's
// seek, or by a walk of the whole table when it has no such tag. Leaves the
// cursor wherever the search ended.
xb::Status gatherRows(CarriedRows& c, std::string_view number, std::vector<uint32_t>* rows);

// Declares a lock on every row gathered into c.rows.
void lockRows(data::UnitOfWork& unit, CarriedRows& c);

// Under the unit's locks: gathers again and fails with a Korean message when
// the rows differ from c.rows (another PC added or moved one meanwhile).
xb::Status checkRowsUnchanged(CarriedRows& c, std::string_view number);

// Moves every row of c.rows from `oldNumber` to `newNumber` (each with its
// suffix), each guarded to still hold the old key.
xb::Status carryRows(data::UnitOfWork& unit, CarriedRows& c, std::string_view oldNumber,
                     std::string_view newNumber);

// The locking half of a renumbering: the whole card table (a card save
// appends under its table lock, so holding it keeps the new number free
// from the check to the write) and the change log, and every row of
// `carried` holding `oldNumber`, gathered into its rows. Fails with a
// Korean message saying nothing changed; nothing is then held.
xb::Status beginRenumbering(data::UnitOfWork& unit, xb::Table& cards, xb::Table& log,
                            const std::vector<CarriedRows*>& carried, std::string_view oldNumber);

// The writing half of a renumbering, under the unit's locks once every
// check has passed: the card `recNo` of `cards` (guarded to still hold
// `oldNumber` in SLM05), every carried row, and the change-log row "변경"
// of `tableName` in `log`; then the commit. Fails with the unit's error,
// everything rolled back.
xb::Status writeRenumbering(data::UnitOfWork& unit, xb::Table& cards, uint32_t recNo,
                            const std::vector<CarriedRows*>& carried, xb::Table& log,
                            std::string_view tableName, std::string_view oldNumber,
                            std::string_view newNumber, const QDateTime& now);
