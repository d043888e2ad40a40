// The send log both sender windows write after a list run: one file per run
// in the data folder's LOG folder, named by the minute the run ended.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sms/RecipientList.h"

namespace sms {

// <folder>/xSMS<YYYYMMDDHHMM>.TXT; a later run in the same minute gets
// "_2", "_3", ... so no log is overwritten.
std::filesystem::path sendLogFile(const std::filesystem::path& folder, const QDateTime& now);

// The log's first text: the count sent, "건 ", the opener's callback
// digits, a blank and the message.
std::string sendLogText(int64_t sent, std::string_view callback, std::string_view message);

// One line per recipient of a run, after the first text: "발송" for a
// message the service itself confirmed it received, "전달" for one the
// line took (the service's system acknowledged its bytes) from a service
// that confirms nothing, "확인안됨" for one written whose bytes were never
// acknowledged before the connection was lost (it may have arrived),
// "미발송" for one that was not written, then the telephone digits and the
// name, separated by tabs, CR LF ended.
enum class Outcome { Sent, HandedOver, Unconfirmed, NotSent };
struct RecipientOutcome {
  Recipient recipient;
  Outcome outcome = Outcome::NotSent;
};
std::string recipientLogLines(const std::vector<RecipientOutcome>& outcomes);

}  // namespace sms
