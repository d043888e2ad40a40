// Recipient lists from a table or from the opener's fields.
#include "sms/RecipientList.h"

#include <unordered_set>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace sms {
namespace {

std::string rightTrimmed(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

RecipientList listFromTable(xb::Table& table, std::string_view nameField,
                            std::string_view phoneField, const BuildProgress& progress) {
  RecipientList list;
  const uint32_t kept = table.recNo();
  // Counting a filtered table walks it once more: only for a progress bar.
  uint32_t total = 0;
  if (progress) {
    total = table.keyCount();
    if (total == 0) total = table.recCount();
  }
  std::unordered_set<std::string> taken;
  const int name = table.fieldIndex(nameField);
  const int phone = table.fieldIndex(phoneField);
  // A table that cannot be read lists what was read so far, as incomplete.
  xb::Status step = table.goTop();
  while (step.isOk() && !table.eof()) {
    ++list.rows;
    std::string digits = phone < 0 ? std::string() : DigitsOnly(table.getString(phone));
    if (digits.size() > kMinPhoneDigits && taken.insert(digits).second) {
      list.entries.push_back(
          {name < 0 ? std::string() : TrimStr(table.getString(name)), std::move(digits), {}});
    }
    if (progress && !progress(list.rows, total)) {
      list.complete = false;
      break;
    }
    step = table.skip(1);
  }
  if (!step.isOk()) list.complete = false;
  // The opener's record comes back; a row gone meanwhile leaves the cursor
  // where the walk ended, which the opener's next read tells.
  if (kept >= 1 && kept <= table.recCount()) (void)table.goTo(kept);
  return list;
}

RecipientList directFromRow(const xb::Table& table, std::string_view nameField,
                            std::string_view phoneField) {
  RecipientList list;
  list.directMode = true;
  if (table.eof() || table.bof() || table.deleted()) return list;
  list.directName = rightTrimmed(table.getString(nameField));
  list.entries.push_back({list.directName, DigitsOnly(table.getString(phoneField)), {}});
  return list;
}

RecipientList directFromText(std::string_view name, std::string_view phone) {
  RecipientList list;
  list.directMode = true;
  list.directName = rightTrimmed(name);
  list.entries.push_back({list.directName, DigitsOnly(phone), {}});
  return list;
}

RecipientList recipientsFor(xb::Table* dataSet, bool directMode, std::string_view nameField,
                            std::string_view phoneField, std::string_view recipientName,
                            std::string_view recipientPhone, const BuildProgress& progress) {
  if (!directMode) {
    if (!dataSet) return {};
    return listFromTable(*dataSet, nameField, phoneField, progress);
  }
  if (!phoneField.empty() && dataSet) return directFromRow(*dataSet, nameField, phoneField);
  if (!recipientPhone.empty()) return directFromText(recipientName, recipientPhone);
  RecipientList none;
  none.directMode = true;
  return none;
}

std::string counterText(const RecipientList& list, CounterStyle style) {
  std::string text =
      cp949::fromUtf8Lossy(style == CounterStyle::Spaced ? " 전송 대상 : " : " 전송대상 : ");
  return text + (list.directMode ? list.directName : std::to_string(list.rows));
}

}  // namespace sms
