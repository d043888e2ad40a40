// The spreadsheet TFormSMS writes for the outside Excel messenger: one row
// per recipient with a new number, seven text columns, and the numbers met
// again listed apart. Texts are CP949 bytes.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xb {
class Table;
}

namespace sms {

// The message as the messenger takes it: every CR LF removed, cut to 80
// bytes on a character boundary.
std::string messengerText(std::string_view message);

struct MessengerRows {
  // The heading, then a row per recipient: name, callback digits,
  // telephone digits, the message with ".NAME." replaced by the name. The
  // spreadsheet writes every cell as text, so the digits keep their
  // leading 0 without a mark of their own.
  std::vector<std::vector<std::string>> rows;
  // Telephone digits met again, in order; their rows are not written.
  std::vector<std::string> duplicates;
};

// Walks every visible row of `table` from the first; numbers of 3 digits or
// fewer are skipped. The table's record is restored.
MessengerRows messengerRows(xb::Table& table, std::string_view nameField,
                            std::string_view phoneField, std::string_view callbackDigits,
                            std::string_view message);

// The notice after an export that met duplicates.
QString duplicatesNotice(size_t count, const std::filesystem::path& file);

}  // namespace sms
