// The buyer of the register's current row and the lines of one document.
#include "books/invoiceforms/InvoiceDocument.h"

#include "common/grids/CursorKeeper.h"
#include "common/RowFields.h"
#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

constexpr int kNumberWidth = 10;  // LST01 and LST02

// Lifts a window's filter for a look-up and puts it back afterwards.
class FilterLift {
 public:
  explicit FilterLift(xb::Table& table) : table_(table), filter_(table.filter()) {
    if (!filter_.empty()) (void)table_.setFilter("");
  }
  ~FilterLift() {
    if (!filter_.empty()) (void)table_.setFilter(filter_);  // it was accepted before
  }
  FilterLift(const FilterLift&) = delete;
  FilterLift& operator=(const FilterLift&) = delete;

 private:
  xb::Table& table_;
  std::string filter_;
};

InvoiceLine lineFromRow(const xb::Table& t) {
  InvoiceLine line;
  readTrimmed(t, {"LST10", "LST11", "LST12", "LST13", "LST14"},
              {&line.year, &line.month, &line.day, &line.item, &line.spec});
  readNumbers(t, {"LST15", "LST16", "LST17", "LST18", "LST19"},
              {&line.price, &line.quantity, &line.supply, &line.rate, &line.vat});
  return line;
}

}  // namespace

InvoiceParty BuyerFromRow(const xb::Table& customers) {
  InvoiceParty buyer;
  readTrimmed(customers,
              {"ASDOC12", "ASDOC03", "ASDOC04", "ASDOC05", "ASDOC06", "ASDOC07", "ASDOC08",
               "ASDOC09", "ASDOC10"},
              {&buyer.registration, &buyer.company, &buyer.representative, &buyer.address1,
               &buyer.address2, &buyer.type1, &buyer.type2, &buyer.kind1, &buyer.kind2});
  return buyer;
}

xb::Status LoadInvoiceLines(xb::Table& itemLines, const std::string& customerNo,
                            const std::string& number, std::vector<InvoiceLine>& lines) {
  lines.clear();
  const std::string trimmed = TrimStr(number);
  const auto notFound = [&] {
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("해당하는 문서번호가 없습니다."));
  };
  // A longer number could only match a stored one by its first ten bytes.
  if (trimmed.empty() || trimmed.size() > kNumberWidth) return notFound();
  // The whole key of one customer's document: the window's "LST02 = ..."
  // filter would also take every number beginning with the typed one, and
  // every other customer's document of that number.
  const std::string key =
      PadLeft(customerNo, kNumberWidth, ' ') + FitRight(trimmed, kNumberWidth, ' ');
  CursorKeeper keeper(itemLines);
  FilterLift lift(itemLines);
  if (!itemLines.setOrder("LST01"))
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("LST01 태그가 없습니다."));
  xb::Status st = itemLines.seek(key, false);
  for (; st.isOk() && itemLines.found() && !itemLines.eof(); st = itemLines.skip(1)) {
    if (itemLines.getString("LST01") + itemLines.getString("LST02") != key) break;
    lines.push_back(lineFromRow(itemLines));
  }
  if (!st.isOk()) return st;
  return lines.empty() ? notFound() : xb::Status::ok();
}
