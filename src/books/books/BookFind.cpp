// The find dialogs' row search and the order dialogs' keys.
#include "books/books/BookFind.h"

#include <algorithm>
#include <string_view>

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace books {
namespace {

// Searches a table row by row for a typed text and turns order-dialog keys into item numbers. The
// wanted text and each field value go through the same trimming and optional upper-casing, so they
// compare on equal terms.
std::string comparable(std::string_view text, bool caseSensitive) {
  std::string trimmed = TrimStr(text);
  return caseSensitive ? trimmed : cp949::upperAscii(trimmed);
}

bool matches(const std::string& value, const std::string& wanted, bool middle) {
  if (!middle) return value == wanted;
  // The empty check is needed because an empty text would otherwise be found in every value.
  return !wanted.empty() && cp949::find(value, wanted) != std::string::npos;
}

}  // namespace

bool findRow(xb::Table& table, const FindRequest& request) {
  const std::string wanted = comparable(request.text, request.caseSensitive);
  // Starting one row further on keeps a repeated search from finding the current row again.
  xb::Status moved = request.fromStart ? table.goTop() : table.skip(1);
  for (; moved && !table.eof(); moved = table.skip(1)) {
    const std::string value = comparable(table.getString(request.field), request.caseSensitive);
    if (matches(value, wanted, request.middle)) return true;
  }
  return false;
}

std::string foundLine(const xb::Table& table, const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    // Blank leading fields add no comma: "", "A" gives "A", while "A", "" gives "A, ".
    if (!line.empty()) line += ", ";
    line += TrimStr(table.getString(field));
  }
  return line;
}

bool orderKeyCloses(char key) { return key >= '1' && key <= 'E'; }

int orderKeyItem(char key, int items) {
  static constexpr std::string_view kItems = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const size_t at = kItems.find(key);
  if (at == std::string_view::npos || items <= 0) return -1;
  // With 5 items, "3" gives 2 and "C", at place 11, is held to 4.
  return std::min(int(at), items - 1);
}

}  // namespace books
