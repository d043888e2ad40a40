// The rows of a table's cursor as a report walks them.
#include "print/ReportRows.h"

#include "platform/table/Table.h"
#include "print/PrintRun.h"

// Passes each call on to the table and keeps no position of its own, so walking these rows moves
// the table's cursor, and moving that cursor elsewhere changes the current row here.
xb::Status TableRows::goTop() { return table_.goTop(); }

xb::Status TableRows::skip() { return table_.skip(); }

bool TableRows::eof() const { return table_.eof(); }

uint32_t TableRows::recNo() const { return table_.recNo(); }

xb::Status TableRows::goToRecordOrEnd(uint32_t recNo) { return GoToRecordOrEnd(table_, recNo); }

int TableRows::fieldIndex(std::string_view name) const { return table_.fieldIndex(name); }

std::string TableRows::getString(int field) const { return table_.getString(field); }
