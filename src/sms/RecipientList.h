// The recipients of one send run, built from the sender's public fields: every
// row of a table (list mode) or one recipient (the direct modes). Both sender
// windows build it here, so a number gets one message however often it is
// stored. Texts are CP949 bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace xb {
class Table;
}

namespace sms {

// One recipient: the name, the telephone's digits, and a birth date
// ("YYYY.MM.DD") that no list built here carries.
struct Recipient {
  std::string name;
  std::string phone;
  std::string birth;
};

// A number is listed only with more than this many digits.
constexpr size_t kMinPhoneDigits = 6;

// Told after each row of a list build: the row's ordinal and the number of
// rows expected. Answering false stops the build (the window closed).
using BuildProgress = std::function<bool(uint32_t ordinal, uint32_t total)>;

struct RecipientList {
  std::deque<Recipient> entries;
  // Rows walked (list mode) for the counter, not entries.
  uint32_t rows = 0;
  // The counter's subject in the direct modes: the recipient's trimmed name.
  std::string directName;
  bool directMode = false;
  // False when the build was stopped before the last row.
  bool complete = true;
};

// List mode: walks every visible row of `table` from the first (its filter
// and order stay), lists the trimmed nameField and the digits of phoneField
// of each row with more than 6 digits, and skips a number already listed
// (the first row's name stays). The table's current record is restored
// afterwards, also when the build is stopped.
RecipientList listFromTable(xb::Table& table, std::string_view nameField,
                            std::string_view phoneField, const BuildProgress& progress = {});

// Direct mode from the table's current row: its right-trimmed name and the
// digits of its telephone. No current row (eof, deleted) lists nobody.
RecipientList directFromRow(const xb::Table& table, std::string_view nameField,
                            std::string_view phoneField);

// Direct mode from a name and number the opener gave.
RecipientList directFromText(std::string_view name, std::string_view phone);

// The list a sender window builds from its public fields: every row of
// dataSet (list mode); in direct mode the current row of dataSet when
// phoneField is given, else recipientName/recipientPhone when a phone is
// given, else nobody (the operator types the number).
RecipientList recipientsFor(xb::Table* dataSet, bool directMode, std::string_view nameField,
                            std::string_view phoneField, std::string_view recipientName,
                            std::string_view recipientPhone, const BuildProgress& progress);

// The recipient counter: " 전송 대상 : n" / " 전송 대상 : name" in the TCP
// sender (spaced), " 전송대상 : ..." in the second service's window.
enum class CounterStyle { Spaced, Tight };
std::string counterText(const RecipientList& list, CounterStyle style);

}  // namespace sms
