// The invoice customers' register without its window.
#include "books/invoices/InvoiceCustomerEntry.h"

#include "common/grids/CursorKeeper.h"
#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "data/units/UnitOfWork.h"
#include "platform/CodePage.h"

namespace books {
namespace {

// Reads, checks, adds, changes and deletes invoice customers, keeping their item lines in step
// with the management number. Every write follows one path: name the locks, begin the unit, check
// or re-read under those locks, make the row changes, commit. SaveCustomer turns to addCustomer or
// changeCustomer by the record number. invoiceCustomerFields is the one list of text fields behind
// reading, adding and comparing, so a field added there takes part in all three. The tables belong
// to the caller, and the writes move their cursors.
constexpr int kNumberWidth = 10;

// True for empty text as well; a tab counts as content.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The number as an older program may have stored it: left-aligned.
std::string leftAligned(std::string_view number) {
  std::string text = TrimStr(number);
  // Only shorter text is filled up; for a number of 10 characters this form equals the
  // right-aligned one.
  if (text.size() < size_t(kNumberWidth)) text.resize(size_t(kNumberWidth), ' ');
  return text;
}

// The status stays ok for a taken number, so callers must look at the outcome, not at the status
// alone.
CustomerSaveResult refused(CustomerSaveOutcome outcome, xb::Status status = xb::Status::ok()) {
  CustomerSaveResult r;
  r.outcome = outcome;
  r.status = std::move(status);
  return r;
}

CustomerSaveResult failed(xb::Status status) {
  return refused(CustomerSaveOutcome::Failed, std::move(status));
}

xb::Status goneMeanwhile() {
  return xb::Status::error(
      xb::StatusCode::NotFound,
      QStringLiteral("다른 PC에서 이 업체를 삭제했거나 관리번호를 바꾸었습니다."
                     "\r아무것도 바뀌지 않았습니다. 화면을 다시 확인하세요."));
}

// Positions on row `recNo` as re-read under its lock; refuses a row
// deleted since, or one whose number is no longer `shownNumber`.
xb::Status goToShownRow(xb::Table& customers, uint32_t recNo, std::string_view shownNumber) {
  // Call this only after the unit has begun, since what is read here counts only while the lock
  // holds. Numbers are compared trimmed, so a left-aligned stored number matches its right-aligned
  // form.
  if (recNo == 0 || recNo > customers.recCount()) return goneMeanwhile();
  if (xb::Status s = customers.goTo(recNo); !s) return s;
  if (customers.deleted() || TrimStr(customers.getString("ASDOC01")) != TrimStr(shownNumber))
    return goneMeanwhile();
  return xb::Status::ok();
}

// Every live item line whose LST01 is the whole of `number` (10 bytes), by
// the LST01+LST02 tag: a seek finds the first key beginning with it, and
// the walk ends at the first line of another customer.
xb::Status linesOf(xb::Table& lines, const std::string& number, std::vector<uint32_t>* rows) {
  // The rows are gathered before any is changed: writing LST01 moves a line within the very tag
  // walked here, and a walk that wrote as it went could lose its place. The filter and scope go
  // first, as either could hide lines.
  rows->clear();
  if (xb::Status s = lines.setFilter(""); !s) return s;
  lines.clearScope();
  if (!lines.setOrder("LST01"))
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("LST01 태그가 없습니다. (ASDOCLST.DBF)"));
  xb::Status s = lines.seek(number, false);
  for (; s && !lines.eof() && lines.getString("LST01") == number; s = lines.skip(1))
    rows->push_back(lines.recNo());
  return s;
}

// The whole customer as a new row holds it, under `number`.
data::RowChange newRow(const InvoiceCustomer& c, const std::string& number) {
  // The padded number replaces the typed one, and the memo is set only if there is one.
  data::RowChange change;
  for (const InvoiceCustomerField& f : invoiceCustomerFields())
    change.setText(f.field, f.member == &InvoiceCustomer::number ? number : c.*f.member);
  if (!c.memo.empty()) change.setMemo("ASDOC88", c.memo);
  return change;
}

// What the operator changed from `shown` to `edited`, the number apart.
data::RowChange changedFields(const InvoiceCustomer& edited, const InvoiceCustomer& shown) {
  data::RowChange change;
  for (const InvoiceCustomerField& f : invoiceCustomerFields()) {
    // changeCustomer sets the number itself, in padded form.
    if (f.member == &InvoiceCustomer::number) continue;
    if (edited.*f.member != shown.*f.member) change.setText(f.field, edited.*f.member);
  }
  if (edited.memo != shown.memo) change.setMemo("ASDOC88", edited.memo);
  return change;
}

}  // namespace

const std::vector<InvoiceCustomerField>& invoiceCustomerFields() {
  static const std::vector<InvoiceCustomerField> fields = {
      {"ASDOC01", &InvoiceCustomer::number},   {"ASDOC03", &InvoiceCustomer::company},
      {"ASDOC04", &InvoiceCustomer::owner},    {"ASDOC05", &InvoiceCustomer::address1},
      {"ASDOC06", &InvoiceCustomer::address2}, {"ASDOC07", &InvoiceCustomer::type1},
      {"ASDOC08", &InvoiceCustomer::type2},    {"ASDOC09", &InvoiceCustomer::kind1},
      {"ASDOC10", &InvoiceCustomer::kind2},    {"ASDOC12", &InvoiceCustomer::regNo}};
  return fields;
}

InvoiceCustomer readInvoiceCustomer(const xb::Table& customers) {
  InvoiceCustomer c;
  if (!customers.isOpen() || customers.eof() || customers.deleted()) return c;
  for (const InvoiceCustomerField& f : invoiceCustomerFields()) {
    c.*f.member = f.member == &InvoiceCustomer::number ? customers.getString(f.field)
                                                       : customers.getTrimmed(f.field);
  }
  c.memo = customers.getMemo("ASDOC88");
  return c;
}

std::string padCustomerNumber(std::string_view typed) {
  const std::string text = cp949::upperAscii(TrimStr(typed));
  // A typed a12 becomes A12 behind seven blanks; empty input stays empty instead of becoming ten
  // blanks, and CheckCustomerNumber takes that as no number.
  return text.empty() ? text : PadLeft(text, kNumberWidth, ' ');
}

QString duplicateNumberMessage() {
  return QStringLiteral("이미 존재하는 관리번호입니다.\r관리번호는 중복해서 입력이 불가능합니다.");
}

QString deleteCustomerQuestion() {
  return QStringLiteral(
      "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객의 정보와 거래내역까지 모두 삭제됩니다.");
}

InvoiceCustomerEntry::InvoiceCustomerEntry(xb::Table& customers, xb::Table& lines,
                                           std::filesystem::path dataFolder)
    : customers_(customers), lines_(lines), folder_(std::move(dataFolder)) {}

InvoiceCustomer InvoiceCustomerEntry::ClearCustomerFields() {
  InvoiceCustomer c;
  // The number is proposed, not reserved; addCustomer checks it again under the table lock.
  c.number = NextCodeByTag(customers_, "ASDOC01", "ASDOC01");
  return c;
}

bool InvoiceCustomerEntry::CheckCustomerNumber(std::string_view number, uint32_t except) {
  const std::string padded = padCustomerNumber(number);
  if (padded.empty()) return true;
  // Puts order and row back on every way out, the early return included.
  CursorKeeper keeper(customers_);
  customers_.setOrder("ASDOC01");
  for (const std::string& key : {padded, leftAligned(padded)}) {
    xb::Status s = customers_.seek(key, false);
    // Walks on past a match, since row `except` may be the first of several rows with this key.
    for (; s && !customers_.eof() && customers_.getString("ASDOC01") == key; s = customers_.skip(1))
      if (customers_.recNo() != except) return false;
  }
  return true;
}

CustomerSaveResult InvoiceCustomerEntry::SaveCustomer(const InvoiceCustomer& edited, uint32_t recNo,
                                                      const InvoiceCustomer& shown) {
  return recNo == 0 ? addCustomer(edited) : changeCustomer(edited, recNo, shown);
}

CustomerSaveResult InvoiceCustomerEntry::addCustomer(const InvoiceCustomer& edited) {
  const std::string number = padCustomerNumber(edited.number);
  data::UnitOfWork unit(folder_);
  unit.lockTable(customers_);
  if (xb::Status s = unit.begin(); !s) return failed(s);
  // A number taken meanwhile, also the one proposed to two PCs at once, is
  // refused: the operator keeps the entry and chooses another number.
  if (!CheckCustomerNumber(number)) return refused(CustomerSaveOutcome::NumberTaken);
  CustomerSaveResult result;
  result.outcome = CustomerSaveOutcome::Saved;
  result.status = unit.append(customers_, newRow(edited, number));
  result.recNo = customers_.recNo();
  if (result.status) result.status = unit.commit();
  if (!result.status) return failed(result.status);
  result.number = number;
  return result;
}

CustomerSaveResult InvoiceCustomerEntry::changeCustomer(const InvoiceCustomer& edited,
                                                        uint32_t recNo,
                                                        const InvoiceCustomer& shown) {
  const std::string newNumber = padCustomerNumber(edited.number);
  // Both sides are padded first, so a number shown left-aligned does not pass for a renumbering.
  const bool renumber = newNumber != padCustomerNumber(shown.number);
  const bool carryLines = renumber && !blank(shown.number);
  data::UnitOfWork unit(folder_);
  // A new number must be unique among all rows, so the table is locked; other changes touch one
  // customer row and lock just that.
  if (renumber) {
    unit.lockTable(customers_);
  } else {
    unit.lockRow(customers_, recNo);
  }
  if (carryLines) unit.lockTable(lines_);
  if (xb::Status s = unit.begin(); !s) return failed(s);
  if (xb::Status s = goToShownRow(customers_, recNo, shown.number); !s) return failed(s);
  // Kept before the update overwrites it: linesOf matches the whole stored number, and its
  // alignment may differ from the padded form.
  const std::string storedNumber = customers_.getString("ASDOC01");
  if (renumber && !CheckCustomerNumber(newNumber, recNo))
    return refused(CustomerSaveOutcome::NumberTaken);

  data::RowChange change = changedFields(edited, shown);
  if (renumber) change.setText("ASDOC01", newNumber);
  xb::Status s = xb::Status::ok();
  // With nothing changed no update is made, yet the save still commits and can answer Saved.
  if (!change.empty()) s = unit.update(customers_, change);
  std::vector<uint32_t> rows;
  if (s && carryLines) s = linesOf(lines_, storedNumber, &rows);
  for (size_t i = 0; s && i < rows.size(); ++i) {
    s = lines_.goTo(rows[i]);
    if (s) s = unit.update(lines_, data::RowChange().setText("LST01", newNumber));
  }
  if (s) s = unit.commit();
  if (!s) return failed(s);
  (void)customers_.goTo(recNo);
  CustomerSaveResult result;
  result.outcome = CustomerSaveOutcome::Saved;
  // Read back from the row, so a number left alone is answered as stored, whatever its alignment.
  result.number = customers_.getString("ASDOC01");
  result.recNo = recNo;
  return result;
}

xb::Status InvoiceCustomerEntry::DeleteCustomer(uint32_t recNo, std::string_view shownNumber) {
  // goToShownRow later makes sure that the stored number equals the shown one, so this test holds
  // for the row as well.
  const bool keyed = !blank(shownNumber);
  data::UnitOfWork unit(folder_);
  unit.lockRow(customers_, recNo);
  if (keyed) unit.lockTable(lines_);
  if (xb::Status s = unit.begin(); !s) return s;
  if (xb::Status s = goToShownRow(customers_, recNo, shownNumber); !s) return s;
  std::vector<uint32_t> rows;
  xb::Status s = xb::Status::ok();
  // Takes the number from the customer row while that is still current, before anything is
  // removed.
  if (keyed) s = linesOf(lines_, customers_.getString("ASDOC01"), &rows);
  for (size_t i = 0; s && i < rows.size(); ++i) {
    s = lines_.goTo(rows[i]);
    if (s) s = unit.remove(lines_);
  }
  // The lines go first and the customer last, all in one unit; the customer row is made current
  // again because remove() is given no row number.
  if (s) s = customers_.goTo(recNo);
  if (s) s = unit.remove(customers_);
  if (s) s = unit.commit();
  return s;
}

}  // namespace books
