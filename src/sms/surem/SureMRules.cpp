// The second service's rules.
#include "sms/surem/SureMRules.h"

#include "platform/CodePage.h"

namespace sms::surem {

// Holds the sender's calculations and texts as functions without state of their own; even the
// current time is passed in. An empty optional or an empty text carries a meaning the caller has
// to test: no usable price, a number too short to split, a reservation that may stand, or a login
// code without a message. The send texts differ in that an unknown code still gets a general text.
std::optional<int64_t> affordableCount(int64_t balance, int64_t price) {
  if (price <= 0) return std::nullopt;
  int64_t whole = balance / price;
  int64_t rest = balance % price;
  // Division truncates towards zero, so a negative balance can leave a negative rest; this shifts
  // it into 0 to price - 1. For -130 at 100, whole -1 and rest -30 become -2 and 70, and the next
  // step rounds to -1.
  if (rest < 0) {
    rest += price;
    --whole;
  }
  // Comparing twice the rest with the price finds the nearer neighbour without fractions. 250 at
  // 100 ties at 2, which is even and stays; 350 ties at 3 and becomes 4.
  if (2 * rest > price || (2 * rest == price && whole % 2 != 0)) ++whole;
  return whole;
}

std::optional<std::array<std::string, 3>> SplitPhoneNumber(std::string_view digits) {
  // Below 7 the first and last parts would overlap and size() - 7, being unsigned, would wrap
  // round. With exactly 7 the middle is empty; 01012345678 gives 010, 1234 and 5678.
  if (digits.size() < 7) return std::nullopt;
  return std::array<std::string, 3>{std::string(digits.substr(0, 3)),
                                    std::string(digits.substr(3, digits.size() - 7)),
                                    std::string(digits.substr(digits.size() - 4))};
}

QDateTime nextFullHour(const QDateTime& now) {
  // Minutes are cut before the hour is added, so 14:37 and 14:00 both give 15:00.
  return QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
}

QString reservationRefusal(const QDateTime& now, const QDateTime& reserved) {
  const QString minute = QStringLiteral("yyyyMMddHHmm");
  // Fixed-width text with the year first sorts like the time itself and drops the seconds. The
  // same minute is refused: 14:05 reserved at 14:05:50 does not count as later.
  if (reserved.toString(minute) > now.toString(minute)) return {};
  return QStringLiteral("현재 일자 : ") + now.toString(QStringLiteral("yyyy.MM.dd - HH:mm")) +
         QStringLiteral("\r\r예약 일자 : ") +
         reserved.toString(QStringLiteral("yyyy.MM.dd - HH:mm")) +
         QStringLiteral("\r\r예약전송일자는 현재시간 이후로 설정해야 합니다. 변경요망");
}

QString reservationQuestion(const QDateTime& reserved) {
  return QStringLiteral("예약 전송 : ") + reserved.toString(QStringLiteral("yyyyMMdd - HHmm")) +
         QStringLiteral("\r\r예약 전송하시겠습니까?");
}

QString loginText(int code) {
  switch (code) {
    case 21:
      return QStringLiteral("접속 실패, 윈도우 방화벽 또는 인터넷 회선 및 서버 연결 이상");
    case 22:
      return QStringLiteral("자료 전송 실패, 잠시후 재접속 요망");
    case 23:
      return QStringLiteral("자료 수신 실패, 잠시후 재접속 요망");
    case 40:
      return QStringLiteral("인증 서버 이상, 잠시후 재접속 요망");
    case 41:
      return QStringLiteral("미가입 사용자입니다. 확인후 재접속 요망");
    // ConnectBtnClick tests these two codes as well, to clear the password box; a change here
    // belongs there too.
    case 88:
    case 99:
      return QStringLiteral("암호 이상, 확인후 재입력 요망");
    default:
      return {};
  }
}

QString SendResultText(int code, bool mms) {
  // Some codes mean different things for the two kinds: 84 is a content type for an MMS and a
  // reservation date for an SMS. A code without an MMS text, such as 21, leaves this switch and is
  // looked up below.
  if (mms) {
    switch (code) {
      case 79:
        return QStringLiteral("[코드:79] MMS 파일열기오류, 확인요망");
      case 78:
        return QStringLiteral("[코드:78] MMS 파일경로오류, 확인요망");
      case 84:
        return QStringLiteral("[코드:84] MMS 미등록 컨텐츠 Type");
      case 85:
        return QStringLiteral("[코드:85] MMS 미지원 파일존재, 확인요망");
      case -1:
        return QStringLiteral("[코드:1] MMS 통신접속에러, 잠시후 재접속 요망");
      case -2:
        return QStringLiteral("[코드:-2] MMS 통신전송에러, 잠시후 재접속 요망");
      case -3:
        return QStringLiteral("[코드:-3] MMS 통신수신에러, 잠시후 재접속 요망");
      default:
        break;
    }
  }
  switch (code) {
    case 1:
    case 79:
      return QStringLiteral("전송성공");
    case 78:
      return QStringLiteral("[코드:78] 국번 또는 전화번호 이상, 확인요망");
    case 84:
      return QStringLiteral("[코드:84] 예약일자 이상, 확인요망");
    case 85:
      return QStringLiteral("[코드:85] 호출 URL이 없음, 확인요망");
    case 11:
      return QStringLiteral("[코드:11] 전화번호 이상, 번호 확인요망");
    case 21:
      return QStringLiteral("[코드:21] 통신 연결실패, 잠시후 재접속 요망");
    case 22:
      return QStringLiteral("[코드:22] 자료 전송 실패, 잠시후 재접속 요망");
    case 23:
      return QStringLiteral("[코드:23] 자료 수신 실패, 잠시후 재접속 요망");
    case 67:
      return QStringLiteral("[코드:67] 잔액 부족, 잔액 확인 요망");
    case 68:
      return QStringLiteral("[코드:68] 고객코드 이상, 관리프로그램제작사 확인요망");
    case 69:
      return QStringLiteral("[코드:69] 알수없는 시스템에러");
    case 70:
      return QStringLiteral("[코드:70] 건수제한, 확인요망");
    case 73:
      return QStringLiteral("[코드:73] 미등록 회원 또는 기본료 미납, 확인요망");
    case 77:
      return QStringLiteral("[코드:77] 호출할 메세지의 내용이 없음, 확인요망");
    case 80:
      return QStringLiteral("[코드:80] 이통사 번호 이상, 번호 확인요망");
    case 82:
      return QStringLiteral("[코드:82] 700,800 금지업체, 번호 확인요망");
    case 99:
      return QStringLiteral("[코드:99] 전송자료 형식 오류, 확인요망");
    default:
      return QStringLiteral("해당 오류코드 없음, 서비스 업체문의");
  }
}

QString shortageText(int64_t affordable, size_t entries) {
  return QStringLiteral(
             "일괄 전송에 필요한 남은 건수가 부족합니다. 추가 충전요망\r\r남은 건수 : ") +
         QString::number(affordable) + QStringLiteral("건\r전송 건수 : ") +
         QString::number(entries) + QStringLiteral("건");
}

}  // namespace sms::surem
