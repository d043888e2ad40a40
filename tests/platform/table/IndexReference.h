// A table with a tag of every kind the office uses, and a reference for its
// orders computed from the rows alone: what every cursor must show in each
// tag after any mix of appends, changes, deletes, recalls, packs and zaps,
// by whichever process, whatever the index keeps on disk.
//
// The reference of a tag: the rows passing its FOR condition, by key then
// row number; on a unique tag only the lowest row of each key (a deleted
// one included, as a rebuild keeps it); deleted rows hidden; a descending
// tag reversed. Equal keys of a descending tag may come in either row order
// (the comparison sorts each run of equal keys first). After writes a
// unique tag keeps the row that took a key first, as the other engine does
// (a key whose row moved away is not given to another row): then only its
// order, distinct keys and live members are checked.
//
// The checks answer a description of the first difference found, empty
// when there is none, so that a child process can report it as well.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/table/Table.h"

namespace indexref {

// One row as the reference holds it: text fields blank-padded to their width.
struct Row {
  std::string code;  // CODE C 6
  std::string name;  // NAME C 12, ASCII letters of both cases and Korean
  std::string day;   // DAY  C 8, "YYYYMMDD"
  std::string tm;    // TM   C 4, "HHMM"
  int64_t amt = 0;   // AMT  N 7
  int64_t qty = 0;   // QTY  N 4
  bool flag = false; // FLAG L
  std::string kind;  // KIND C 2
  bool deleted = false;
};

xb::Layout layout();
// Compound, date text, STR, UPPER, SUBSTR, FOR, UNIQUE, DESCENDING, numeric
// and logical keys.
const std::vector<xb::TagDef>& tags();

// Creates `dbf` with the layout and every tag (every tag but the unique one
// without `withUnique`), empty, and closes it.
xb::Status createTagged(const std::filesystem::path& dbf, bool withUnique = true);

// A row of values drawn from small pools, so that keys collide; some fields
// left blank (as a row appended and not filled reads).
Row randomRow(std::mt19937& gen);
// Changes one to three fields of `row` to fresh random values.
void changeSomeFields(Row* row, std::mt19937& gen);

// A row as appendBlank() makes it.
Row blankRow();
// Sets the fields of the (locked) current row of `t` where `row` differs
// from `before` (what the row holds now).
xb::Status writeRow(xb::Table& t, const Row& row, const Row& before);
// The current row of `t`.
Row currentRow(const xb::Table& t);
// Every row of `t` in file order, delete flags included.
xb::Status readRows(xb::Table& t, std::vector<Row>* rows);
// The first row that differs between two lists; empty when equal.
std::string compareRows(const std::vector<Row>& want, const std::vector<Row>& got);

// How much each check tries on each tag.
struct Effort {
  int seeks = 12;   // random seeks: hits, misses, prefixes, soft and hard
  int scopes = 2;   // random scopes: counted, walked both ways, sought in
  bool rebuilt = false;  // no write since the tags were built from the rows
  bool withUnique = true;  // the table was made with the unique tag
};

// Compares every tag of `t` with the reference of `rows` (the table's rows
// in file order): walks top to bottom and bottom to top, keyCount(), random
// seeks and scopes. Leaves `t` in natural order without scope.
std::string compareAllTags(xb::Table& t, const std::vector<Row>& rows, std::mt19937& gen,
                           const Effort& effort = {});

}  // namespace indexref
