// What the TCP sender decides, apart from its window: the refusals before a
// run, the text each "S1" carries, the run's clock, and the messages of the
// login codes. Texts sent are CP949 bytes; texts shown are QStrings.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "sms/RecipientList.h"
#include "sms/SmsSettings.h"

namespace sms::asian {

// A message carries at most this many bytes of text, then one blank.
constexpr int kMessageBytes = 80;

// The text of one "S1": the message personalised for the recipient, every
// CR LF removed, cut to 80 bytes on a character boundary, one blank added.
std::string messageFor(std::string_view message, const Recipient& recipient, QDate today);
// The test message: the account holder's name and "28" for the age.
std::string testMessage(std::string_view message, std::string_view accountName);

// The refusal of a run, or an empty text when it may start: no recipient,
// fewer messages left than recipients (remainingShown as the window shows
// the count), an empty message.
QString runRefusal(size_t entries, int64_t remaining, const QString& remainingShown,
                   bool messageEmpty);

// "HH:MM:SS" of a number of seconds.
QString clockText(int64_t seconds);
// The seconds a run still needs, estimated from the handled share.
int64_t remainingSeconds(int64_t elapsedSeconds, size_t total, size_t handled);

// The message of a refused login (codes '1' to '4'); empty for others.
QString loginFailureText(char code, const std::string& expiry, const QString& id,
                         const AsianService& service);
// The message of code '2', also shown when a run meets 0 messages left.
QString noMessagesLeftText(const AsianService& service);

// The remaining count as the window shows it ("1,500").
QString remainingText(int64_t remaining);

// How a run ended: every recipient handled; the connection lost; the
// service stopped taking messages for the stall limit.
enum class RunEnd { Completed, Dropped, Stalled };
// A run's messages by what is known of them. The service answers no
// message, so none is confirmed by it: handed over means its system took
// every byte; unconfirmed, written but not known to have been taken (it may
// have arrived); not sent, never written.
struct RunCounts {
  int64_t handedOver = 0;
  size_t unconfirmed = 0;
  size_t notSent = 0;
};
// What the window tells at a run's end. `logFile` names the send log that
// lists the recipients not sent (empty: no log to name); `stallSeconds` the
// stall limit.
QString runEndText(RunEnd end, const RunCounts& counts, const QString& logFile,
                   int64_t stallSeconds);
// What the test message tells once its bytes left.
QString testSentText();

}  // namespace sms::asian
