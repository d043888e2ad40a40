// The send log of a list run.
#include "sms/SendLog.h"

#include "platform/CodePage.h"

namespace sms {

// Turns a finished run into log content: a file path not yet taken, a first text, and one line per
// recipient. sendLogFile tests names until one is free, so a second run at 09:05 gets the stem
// ending in 0905_2.
std::filesystem::path sendLogFile(const std::filesystem::path& folder, const QDateTime& now) {
  const std::string stem = "xSMS" + now.toString(QStringLiteral("yyyyMMddHHmm")).toStdString();
  std::filesystem::path file = folder / (stem + ".TXT");
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / (stem + "_" + std::to_string(n) + ".TXT");
  return file;
}

std::string sendLogText(int64_t sent, std::string_view callback, std::string_view message) {
  return std::to_string(sent) + cp949::fromUtf8Lossy("건 ") + std::string(callback) + " " +
         std::string(message);
}

std::string recipientLogLines(const std::vector<RecipientOutcome>& outcomes) {
  // Indexed by the numeric value of Outcome, so the order here must follow that enum.
  const std::string words[] = {cp949::fromUtf8Lossy("발송"), cp949::fromUtf8Lossy("전달"),
                               cp949::fromUtf8Lossy("확인안됨"), cp949::fromUtf8Lossy("미발송")};
  std::string out;
  for (const RecipientOutcome& o : outcomes)
    out += words[int(o.outcome)] + "\t" + o.recipient.phone + "\t" + o.recipient.name + "\r\n";
  return out;
}

}  // namespace sms
