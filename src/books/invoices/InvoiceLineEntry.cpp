// Item lines of one invoice customer: filter, numbering, save and delete.
#include "books/invoices/InvoiceLineEntry.h"

#include "books/books/BookEntry.h"
#include "common/grids/CursorKeeper.h"
#include "common/RowFields.h"
#include "common/TableLock.h"
#include "common/xModuleText.h"
#include "platform/table/RowEdit.h"

namespace books {
namespace {

// A whole key is therefore 20 bytes, and freeNumber takes the same width as the longest number it
// may make.
constexpr int kLineKeyWidth = 10;  // LST01 and LST02

// Both parts are padded to full width, so customer "1" with number "23" and customer "12" with
// number "3" give different keys. The number is trimmed first; the customer number is used as it
// comes.
std::string lineKey(const std::string& customerNo, const std::string& number) {
  return FitRight(customerNo, kLineKeyWidth, ' ') + FitRight(TrimStr(number), kLineKeyWidth, ' ');
}

// Leading blanks are kept and so count as a difference when two texts are compared.
std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Padding is no change: "AB" typed over a stored "AB   " writes nothing, while a text emptied by
// the user differs from the one shown and is written as blank.
xb::Status writeTypedText(xb::Table& lines, const char* field, const std::string& typed,
                          const std::string& shown) {
  if (withoutTrailingBlanks(typed) == withoutTrailingBlanks(shown)) return xb::Status::ok();
  return lines.setString(field, typed);
}

xb::Status writeTypedNumber(xb::Table& lines, const char* field, int64_t typed, int64_t shown) {
  return typed == shown ? xb::Status::ok() : lines.setInt(field, typed);
}

// Writes the fields whose typed value differs from what the panel showed.
xb::Status writeChanged(xb::Table& lines, const ItemLineEntry& typed, const ItemLineEntry& shown) {
  // Each field is paired with a member pointer, so one loop reads the same member from both
  // entries. LST01 is left out because a change never gives a line to another customer.
  const std::pair<const char*, std::string ItemLineEntry::*> texts[] = {
      {"LST02", &ItemLineEntry::number}, {"LST10", &ItemLineEntry::year},
      {"LST11", &ItemLineEntry::month},  {"LST12", &ItemLineEntry::day},
      {"LST13", &ItemLineEntry::item},   {"LST14", &ItemLineEntry::spec}};
  for (const auto& [field, member] : texts) {
    if (xb::Status s = writeTypedText(lines, field, typed.*member, shown.*member); !s) return s;
  }
  const std::pair<const char*, int64_t LineAmounts::*> numbers[] = {
      {"LST15", &LineAmounts::price},
      {"LST16", &LineAmounts::quantity},
      {"LST17", &LineAmounts::supply},
      {"LST18", &LineAmounts::rate},
      {"LST19", &LineAmounts::vat}};
  for (const auto& [field, member] : numbers) {
    if (xb::Status s = writeTypedNumber(lines, field, typed.amounts.*member, shown.amounts.*member);
        !s) {
      return s;
    }
  }
  return xb::Status::ok();
}

// The proposal itself when nobody took it since, else the next number the
// customer has not used.
xb::Status freeNumber(xb::Table& lines, const std::string& customerNo,
                      const DocumentProposal& proposal, std::string* number) {
  // A number the user typed himself, or a document the proposal meant to join, is kept even when
  // it is in use.
  if (TrimStr(*number) != proposal.number || proposal.alreadyUsed) return xb::Status::ok();
  // With a proposal of "8" that another PC has saved since, the loop tries "9" and goes on until a
  // number is unused. saveItemLine holds the table lock meanwhile, so the number found is still
  // free when the row is written.
  while (documentNumberUsed(lines, customerNo, *number)) {
    *number = NextCode(*number, 1);
    // A number longer than the key's half could not be stored or sought whole, so the search stops
    // here before a row is appended.
    if (number->size() > size_t(kLineKeyWidth)) {
      return xb::Status::error(xb::StatusCode::InvalidArgument,
                               QStringLiteral("더 이상 새 문서번호를 만들 수 없습니다. "
                                              "문서번호를 직접 입력하세요. (ASDOCLST.DBF)"));
    }
  }
  return xb::Status::ok();
}

}  // namespace

ItemLineEntry readItemLine(const xb::Table& lines) {
  ItemLineEntry e;
  // Field names and targets are matched by position, here and in the numbers below; a field added
  // to one list needs its place in the other.
  readTrimmed(lines, {"LST02", "LST10", "LST11", "LST12", "LST13", "LST14"},
              {&e.number, &e.year, &e.month, &e.day, &e.item, &e.spec});
  LineAmounts& a = e.amounts;
  readNumbers(lines, {"LST15", "LST16", "LST17", "LST18", "LST19"},
              {&a.price, &a.quantity, &a.supply, &a.rate, &a.vat});
  return e;
}

// The number is padded to the stored width, so "1" does not also match the lines of "12".
std::string customerFilter(const std::string& customerNo) {
  return "LST01 == " + xb::quoteLiteral(FitRight(customerNo, kLineKeyWidth, ' '));
}

bool documentNumberUsed(xb::Table& lines, const std::string& customerNo,
                        const std::string& number) {
  // The keeper puts order and row back on every return, including the early one taken when the tag
  // is not available.
  CursorKeeper keeper(lines);
  if (!lines.setOrder("LST01")) return false;
  return lines.seek(lineKey(customerNo, number), false).isOk() && lines.found() && !lines.eof();
}

DocumentProposal proposeDocumentNumber(xb::Table& lines, const std::string& customerNo) {
  // Stays empty for a customer without lines, which makes the proposal his first number.
  std::string highest;
  {
    // The inner block ends this keeper, and with it the scoped reading, before documentNumberUsed
    // below starts moving the cursor.
    CursorKeeper keeper(lines);
    const std::string key = FitRight(customerNo, kLineKeyWidth, ' ');
    if (lines.setOrder("LST01")) {
      // Within one customer the tag runs in document-number text order.
      lines.setScope(key, key);
      if (lines.goBottom().isOk() && !lines.eof()) highest = lines.getString("LST02");
      lines.clearScope();
    }
  }
  // After a highest of "9" the next number "10" sorts before it, so the lines are searched for it.
  // After "12" the next number "13" sorts behind it, and alreadyUsed stays false without a search.
  DocumentProposal p;
  p.number = NextCode(highest, 1);
  // The next number can sort before the highest ("10" before "9"), and then
  // the customer may have used it: the line joins that document. One that
  // sorts after the highest and is used now was saved by another PC since
  // the highest was read: not a document to join, the save moves on.
  p.alreadyUsed = FitRight(p.number, kLineKeyWidth, ' ') < highest &&
                  documentNumberUsed(lines, customerNo, p.number);
  return p;
}

xb::Status saveItemLine(xb::Table& lines, const std::string& customerNo, const ItemLineEntry& typed,
                        const ItemLineEntry& before, uint32_t recNo,
                        const DocumentProposal& proposal, SavedLine* saved) {
  // Amounts that do not fit are refused before the lock is taken, so a typing error never holds up
  // another PC.
  if (xb::Status s = checkLineAmounts(lines, typed.amounts); !s) return s;
  // Held until the return, so choosing the number, appending the row and writing it happen as one
  // step for the other PCs.
  TableLock lock(lines);
  if (!lock.status()) return lock.status();
  ItemLineEntry entry = typed;
  entry.number = TrimStr(typed.number);
  ItemLineEntry shown;  // a new row is blank
  if (recNo == 0) {
    // The number is settled before the append; if none can be made, no blank row is left behind.
    if (xb::Status s = freeNumber(lines, customerNo, proposal, &entry.number); !s) return s;
    if (xb::Status s = lines.appendBlank(); !s) return s;
    if (xb::Status s = lines.setString("LST01", customerNo); !s) return s;
  } else {
    if (xb::Status s = goToLiveRow(lines, recNo); !s) return s;
    // The row may have been given to another customer while the panel was open. The stored value
    // comes at full width, so the customer number is padded for the comparison.
    if (lines.getString("LST01") != FitRight(customerNo, kLineKeyWidth, ' ')) {
      return xb::Status::error(
          xb::StatusCode::NotFound,
          QStringLiteral("다른 PC에서 관리번호를 바꾼 자료입니다. 화면을 다시 확인하세요. "
                         "(ASDOCLST.DBF)"));
    }
    shown = before;
  }
  // Takes the entry rather than the typed line, because only the entry has the trimmed and
  // possibly moved number.
  if (xb::Status s = writeChanged(lines, entry, shown); !s) return s;
  if (xb::Status s = lines.commit(); !s) return s;
  // The caller may pass null. The result is filled after the commit, so a failed save leaves it
  // untouched.
  if (saved) {
    saved->recNo = lines.recNo();
    saved->number = entry.number;
    saved->moved = entry.number != TrimStr(typed.number);
  }
  return xb::Status::ok();
}

xb::Status deleteItemLine(xb::Table& lines, uint32_t recNo) {
  // The edit below is given just the table, so the cursor must stand on the wanted row first.
  if (xb::Status s = goToLiveRow(lines, recNo); !s) return s;
  xb::RowEdit edit(lines);
  if (!edit.ok()) return edit.status();
  return edit.remove();
}

}  // namespace books
