// The item line columns.
#include "books/invoices/InvoiceLineColumns.h"

#include <string>

#include "books/masters/uMasterSeek.h"
#include "platform/table/Table.h"

namespace {

// The amounts are stored with one decimal the office never uses.
TableColumn wholeAmountColumn(std::string field, const char* caption, int width) {
  // The field name is copied into amountColumn here and captured again below, so it must not be
  // moved away in this call.
  TableColumn c = amountColumn(field, QString::fromUtf8(caption), width);
  // The formatter ignores the cell text it is handed and reads the field again as an integer. It
  // captures the name by value because the column outlives this call.
  c.format = [field](std::string_view, const xb::Table& row) {
    return formatNumber(std::to_string(row.getInt(field)), row);
  };
  return c;
}

}  // namespace

// LST02 has to stay first: the item line window highlights column 0 as its document number.
std::vector<TableColumn> invoiceLineColumns() {
  return {textColumn("LST02", "문서번호", 10),
          textColumn("LST10", "년도", 4),
          textColumn("LST11", "월", 2),
          textColumn("LST12", "일", 2),
          textColumn("LST13", "품목", 20),
          textColumn("LST14", "규격", 12),
          wholeAmountColumn("LST15", "단 가", 10),
          wholeAmountColumn("LST16", "수량", 9),
          wholeAmountColumn("LST17", "공급가액", 14),
          wholeAmountColumn("LST18", "세율", 3),
          wholeAmountColumn("LST19", "부 가 세", 13)};
}
