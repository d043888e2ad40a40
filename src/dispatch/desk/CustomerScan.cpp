// The customer search popup's filter and result lines.
#include "dispatch/desk/CustomerScan.h"

#include "common/xModuleText.h"
#include "dispatch/CursorSearch.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Fewer digits than this are the end of a number (or a vehicle key or a
// name); from this many on the text is a whole telephone number.
const int kWholeNumberDigits = 6;

// Blanks and dashes go first, so "010-1234-5678" gives eleven digits and is compared as a whole
// with CID12 and CID27, while "5678" gives four and goes to the five-field condition below.
std::string customerCondition(std::string_view typed) {
  const std::string text = cp949::upperAscii(RemoveChar(RemoveChar(typed, ' '), '-'));
  const std::string digits = DigitsOnly(text);
  if (static_cast<int>(digits.size()) >= kWholeNumberDigits) {
    const std::string number = xb::quoteLiteral(digits);
    return "(CID12 = " + number + " .or. CID27 = " + number + ") .and. !Deleted()";
  }
  // The upper-cased text is compared here rather than its digits alone, so letters in a name or a
  // vehicle key take part.
  const std::string literal = xb::quoteLiteral(text);
  return "(SLM12N = " + literal + " .or. SLM27N = " + literal + " .or. SLM03 = " + literal +
         " .or. SLM01 = " + literal + " .or. SLM02 = " + literal + ") .and. !Deleted()";
}

// Expects the text to begin with "/"; the slashes are removed before quoting, so "/123" looks for
// "123" in DRM05.
std::string memberCondition(std::string_view trimmed) {
  return "(DRM05 = " + xb::quoteLiteral(RemoveChar(trimmed, '/')) + ") .and. !Deleted()";
}

CustomerScanResult lines(CustomerScanResult::Kind kind, uint32_t count, const std::string& line1,
                         const std::string& line2) {
  CustomerScanResult r;
  r.kind = kind;
  r.count = count;
  r.line1 = line1;
  r.line2 = line2;
  return r;
}

std::string again() { return cp949::fromUtf8Lossy("검색조건을 다시 입력하세요"); }

}  // namespace

std::optional<std::string> customerScanFilter(std::string_view typed) {
  // Has to come before front() below, which needs a string with at least one character.
  if (RemoveChar(typed, ' ').empty()) return std::nullopt;
  const std::string trimmed = TrimStr(typed);
  // The customer branch gets the untrimmed text because customerCondition() removes the blanks
  // itself, inner ones included.
  return trimmed.front() == '/' ? memberCondition(trimmed) : customerCondition(typed);
}

CustomerScanResult scanCustomers(xb::Table& customers, std::string_view typed) {
  // Order and earlier search are reset before the text is looked at, so a blank entry also ends
  // with the previous filter gone.
  customers.setOrder(0);
  clearCursorSearch(customers);
  const std::optional<std::string> filter = customerScanFilter(typed);
  if (!filter)
    return lines(CustomerScanResult::Blank, 0, again(),
                 cp949::fromUtf8Lossy("검색항목이 공백입니다."));
  uint32_t count = 0;
  // A refused filter returns with both lines empty and the engine's status in `error`; the count
  // is used only after success.
  if (xb::Status status = narrowCursor(customers, *filter, &count); !status) {
    CustomerScanResult refused = lines(CustomerScanResult::Refused, 0, {}, {});
    refused.error = status;
    return refused;
  }
  if (count == 0)
    return lines(CustomerScanResult::None, 0, again(),
                 cp949::fromUtf8Lossy("해당자료가 없습니다."));
  if (count > 1)
    return lines(CustomerScanResult::Several, count,
                 cp949::fromUtf8Lossy("화면하단에서 선택후 엔터를 치거나 더블클릭을 하세요"),
                 cp949::fromUtf8Lossy("해당자료가 " + std::to_string(count) + "개 존재합니다."));
  // The fields come from the row under the cursor, which narrowing has left on the single match.
  // Nothing may move the cursor between narrowCursor() and recNo(), or the lines and the record
  // number would describe different rows.
  CustomerScanResult one = lines(
      CustomerScanResult::One, 1,
      customers.getTrimmed("SLM01") + " ( Tele: " + TrimStr(customers.getString("SLM27")) + " )",
      TrimStr(customers.getString("SLM02")) +
          " ( Mobile: " + TrimStr(customers.getString("SLM12")) + " )");
  one.recNo = customers.recNo();
  return one;
}
