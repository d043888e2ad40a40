// The second service's rules: affordable count, telephone split, next full
// hour, reservation refusal, result texts.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestText.h"
#include "sms/surem/SureMRules.h"

namespace {

using namespace sms::surem;

TEST(SureMRules, AffordableCountRoundsHalvesToEven) {
  struct Case {
    int64_t balance, price;
    std::optional<int64_t> count;
  };
  // 150/100 is 1.5 and gives 2, 250/100 is 2.5 and also gives 2, while 350/100 is 3.5 and gives 4;
  // 2.49 and 2.51 round as usual. A price of zero or less gives no count at all, which differs
  // from the count 0 of an empty balance.
  const Case cases[] = {{150, 100, 2}, {250, 100, 2}, {249, 100, 2}, {251, 100, 3},
                        {350, 100, 4}, {0, 20, 0},    {1000, 0, {}}, {1000, -5, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + "/" + std::to_string(c.price));
    EXPECT_EQ(affordableCount(c.balance, c.price), c.count);
  }
}

TEST(SureMRules, SplitPhoneNumberNeedsSevenDigits) {
  using Parts = std::array<std::string, 3>;
  EXPECT_EQ(SplitPhoneNumber("01012345678"), (Parts{"010", "1234", "5678"}));
  // The first three and the last four digits are cut off and the middle takes what is left. Seven
  // digits leave it empty; six could not fill both ends, so the result is empty.
  EXPECT_EQ(SplitPhoneNumber("0212345"), (Parts{"021", "", "2345"}));
  EXPECT_EQ(SplitPhoneNumber("025551234"), (Parts{"025", "55", "1234"}));
  EXPECT_FALSE(SplitPhoneNumber("123456"));
  EXPECT_FALSE(SplitPhoneNumber(""));
}

TEST(SureMRules, ReservationTimes) {
  const QDateTime now(QDate(2026, 12, 12), QTime(10, 30, 15));
  EXPECT_EQ(nextFullHour(now), QDateTime(QDate(2026, 12, 12), QTime(11, 0)));
  // The hour carries over into the next day, month and year.
  EXPECT_EQ(nextFullHour(QDateTime(QDate(2026, 12, 31), QTime(23, 5))),
            QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
  EXPECT_EQ(reservationRefusal(now, QDateTime(QDate(2026, 12, 12), QTime(10, 30))),
            QStringLiteral("현재 일자 : 2026.12.12 - 10:30\r\r예약 일자 : 2026.12.12 - 10:30\r\r"
                           "예약전송일자는 현재시간 이후로 설정해야 합니다. 변경요망"));
  // An empty text means the time is accepted. 10:31 is later than 10:30:15, whereas 10:30 was not,
  // although both show as 10:30 in the message above.
  EXPECT_TRUE(reservationRefusal(now, QDateTime(QDate(2026, 12, 12), QTime(10, 31))).isEmpty());
  EXPECT_EQ(reservationQuestion(QDateTime(QDate(2026, 12, 12), QTime(10, 31))),
            QStringLiteral("예약 전송 : 20261212 - 1031\r\r예약 전송하시겠습니까?"));
}

TEST(SureMRules, ResultTextsTryMmsFirst) {
  struct Case {
    int code;
    bool mms;
    const char* text;
  };
  // The same code can mean different things: 84 is a bad date for a text message and an unknown
  // content type for MMS. Code 67 has no MMS text, so the common one is used. With MMS, -1 is
  // shown as code 1, while a real 1 stays a success.
  const Case cases[] = {
      {1, false, "전송성공"},
      {1, true, "전송성공"},
      {79, false, "전송성공"},
      {79, true, "[코드:79] MMS 파일열기오류, 확인요망"},
      {84, false, "[코드:84] 예약일자 이상, 확인요망"},
      {84, true, "[코드:84] MMS 미등록 컨텐츠 Type"},
      {67, true, "[코드:67] 잔액 부족, 잔액 확인 요망"},
      {-1, true, "[코드:1] MMS 통신접속에러, 잠시후 재접속 요망"},
      {-1, false, "해당 오류코드 없음, 서비스 업체문의"},
      {21, false, "[코드:21] 통신 연결실패, 잠시후 재접속 요망"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SendResultText(c.code, c.mms), QString::fromUtf8(c.text));
  }
  // `sentCode` sees only the number and not the kind of message, so 79 counts as sent for both.
  EXPECT_TRUE(sentCode(1));
  EXPECT_TRUE(sentCode(79));
  EXPECT_FALSE(sentCode(67));
}

}  // namespace
