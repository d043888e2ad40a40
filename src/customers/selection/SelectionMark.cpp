// Drawing selection tokens and toggling a row's mark.
#include "customers/selection/SelectionMark.h"

#include <cstdint>

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Draws tokens that no row carries yet and compares or writes them in SLM99. drawDigits supplies
// candidates and drawSelectionToken repeats until a count finds no carrier; toggleMark and
// markColumnText then work with the token the list holds. For 6 digits the draw runs from 0 to
// 999998, and 42 becomes 000042, so a token has its full length.
std::string drawDigits(int digits, QRandomGenerator* random) {
  uint32_t limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  // 10^digits - 1 stays out: the all-nines token was never drawn here.
  const uint32_t value = random->bounded(limit - 1);
  std::string text = std::to_string(value);
  return std::string(digits - text.size(), '0') + text;
}

}  // namespace

std::string selectedFilter(std::string_view token) { return "SLM99 = " + xb::quoteLiteral(token); }

xb::Status drawSelectionToken(xb::Table& table, int digits, std::string* token,
                              QRandomGenerator* random) {
  const std::string savedFilter = table.filter();
  const uint32_t savedRow = table.recNo();
  xb::Status status = table.setFilter("");
  std::string drawn;
  // A token in use leads to another draw; an engine error ends the loop with status failed. Either
  // way the filter and row are put back before the status is looked at.
  while (status) {
    drawn = drawDigits(digits, random);
    uint32_t carriers = 0;
    status = table.countWhere(selectedFilter(drawn), &carriers);
    if (status && carriers == 0) break;
  }
  // The old filter was accepted before, so it is accepted again.
  (void)table.setFilter(savedFilter);
  // With no current row, the saved number may be 0 or past the last record, and there is nothing
  // to return to.
  if (savedRow >= 1 && savedRow <= table.recCount()) (void)table.goTo(savedRow);
  if (!status) return status;
  *token = drawn;
  return xb::Status::ok();
}

QString markColumnText(std::string_view mark, std::string_view token) {
  // Without the test for an empty token, unmarked rows would match it and show as selected.
  return !token.empty() && mark == token ? QStringLiteral("인쇄") : QString();
}

xb::Status toggleMark(xb::Table& table, std::string_view token) {
  if (table.eof() || table.recNo() > table.recCount() || table.deleted()) return xb::Status::ok();
  xb::RowEdit edit(table);
  if (!edit.ok()) return edit.status();
  const bool marked = table.getTrimmed("SLM99") == token;
  if (xb::Status s = table.setString("SLM99", marked ? std::string_view() : token); !s) return s;
  if (xb::Status s = edit.commit(); !s) return s;
  return table.skip(1);
}
