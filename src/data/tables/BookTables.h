// The book tables: deposit, loan and card books with their masters, the
// monthly cash books COIN\DB<yyyymm>.DBF made from the template
// COIN\SLCOIN.DBF, and the tax-invoice customers and document lines.
// Contracts as in CustomerTables.h; the copiers of the books and invoice
// customers show the memo-loss notice when the old table had rows but no
// memo field.
#pragma once

#include <filesystem>
#include <string_view>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& slbankTable();
const TableDef& slgTable();
const TableDef& sllentTable();
const TableDef& sllTable();
const TableDef& slcardTable();
const TableDef& sldTable();
const TableDef& slcoinTable();  // the template's name; monthly tables share it
const TableDef& asdocTable();
const TableDef& asdoclstTable();
}  // namespace data

DATA_TABLE_PROCEDURES(SLBANK);
DATA_TABLE_PROCEDURES(SLG);
DATA_TABLE_PROCEDURES(SLLENT);
DATA_TABLE_PROCEDURES(SLL);
DATA_TABLE_PROCEDURES(SLCARD);
DATA_TABLE_PROCEDURES(SLD);
// Any path: the template or a monthly cash book.
xb::Status SLCOINTableCreate(const std::filesystem::path& dbf);
// Opens the cash book of month `yyyymm` from the data folder's COIN folder,
// creating it from the template (with the template's rows) when missing and
// building its tags when its index file is missing; ends shared on tag 1.
// Fails with InvalidArgument for a bad month text (nothing created), and
// with the engine's error when the template is missing.
xb::Status SLCOINTableOpen(xb::Table& table, std::string_view yyyymm,
                           const std::filesystem::path& dataFolder);
xb::Status SLCOINTableCopy(xb::Table& newTable, xb::Table& oldTable);

DATA_TABLE_PROCEDURES(ASDOC);
DATA_TABLE_PROCEDURES(ASDOCLST);
