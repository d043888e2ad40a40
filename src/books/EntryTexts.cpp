// Texts the entry panels derive before a save.
#include "books/EntryTexts.h"

#include "common/xModule.h"

namespace books {

std::string cashDay(const std::string& typed) { return PadLeft(typed, 2, '0'); }

std::string bankKey(const std::string& typed) {
  std::string key = TrimStr(typed);
  if (key.size() < 18) key.resize(18, ' ');
  return key;
}

const char* cashKind(const std::string& expenseText) {
  return typedAmount(expenseText) > 0 ? "지출" : "수입";
}

int64_t typedAmount(const std::string& text) { return StrToIntLoose(text); }

}  // namespace books
