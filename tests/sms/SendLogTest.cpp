// The send log: named by the minute, a counter only for a second run in
// the same minute, and one line per recipient saying whether it went out.
#include "sms/SendLog.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestText.h"

namespace {

TEST(SendLog, NamedByTheMinuteAndNeverOverwritten) {
  TempDir dir;
  const QDateTime now(QDate(2025, 3, 7), QTime(14, 32, 40));
  const auto first = sms::sendLogFile(dir.path(), now);
  EXPECT_EQ(first.filename(), "xSMS202503071432.TXT");
  writeFile(first, "x");
  const auto second = sms::sendLogFile(dir.path(), now.addSecs(15));
  EXPECT_EQ(second.filename(), "xSMS202503071432_2.TXT");
  writeFile(second, "x");
  EXPECT_EQ(sms::sendLogFile(dir.path(), now).filename(), "xSMS202503071432_3.TXT");
  EXPECT_EQ(sms::sendLogFile(dir.path(), now.addSecs(20)).filename(), "xSMS202503071433.TXT");
}

TEST(SendLog, FirstTextAndRecipientLines) {
  EXPECT_EQ(sms::sendLogText(3, "0212345678", "hi"), "3" + cp("건 ") + "0212345678 hi");
  using sms::Outcome;
  EXPECT_EQ(sms::recipientLogLines({{{cp("김"), "01011112222", ""}, Outcome::Sent},
                                    {{cp("최"), "01077778888", ""}, Outcome::HandedOver},
                                    {{cp("박"), "01055556666", ""}, Outcome::Unconfirmed},
                                    {{cp("이"), "01033334444", ""}, Outcome::NotSent}}),
            cp("발송\t01011112222\t김\r\n전달\t01077778888\t최\r\n"
               "확인안됨\t01055556666\t박\r\n미발송\t01033334444\t이\r\n"));
}

}  // namespace
