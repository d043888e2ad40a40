// The TCP sender's rules.
#include "sms/asian/AsianSendRules.h"

#include "common/AmountText.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "sms/PersonalizeMessage.h"
#include "sms/SmsMemoFile.h"

namespace sms::asian {
namespace {

QString telephones(const AsianService& service) {
  return QStringLiteral("문의전화 : %1   휴대폰 : %2")
      .arg(cp949::toQString(service.inquiryTel), cp949::toQString(service.mobileTel));
}

std::string framed(std::string text) {
  return LeftBytesMbcs(removeCrLf(text), kMessageBytes) + " ";
}

}  // namespace

std::string messageFor(std::string_view message, const Recipient& recipient, QDate today) {
  return framed(PersonalizeMessage(message, recipient.name, recipient.birth, today));
}

std::string testMessage(std::string_view message, std::string_view accountName) {
  return framed(PersonalizeMessage(message, accountName, "28"));
}

QString runRefusal(size_t entries, int64_t remaining, const QString& remainingShown,
                   bool messageEmpty) {
  if (entries == 0) return QStringLiteral("발송할 고객자료가 없습니다");
  if (remaining < int64_t(entries))
    return QStringLiteral("문자메세지 남은건수가 부족합니다\r\r남은건수   : ") + remainingShown +
           QStringLiteral("\r\r발송할건수 : ") + QString::number(entries);
  if (messageEmpty) return QStringLiteral("보낼 메세지가 없습니다. 확인 요망.");
  return {};
}

QString clockText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return QString::asprintf("%2.2d:%2.2d:%2.2d", int(seconds / 3600), int(seconds / 60 % 60),
                           int(seconds % 60));
}

int64_t remainingSeconds(int64_t elapsedSeconds, size_t total, size_t handled) {
  if (handled == 0) return 0;
  return elapsedSeconds * int64_t(total) / int64_t(handled) - elapsedSeconds;
}

QString noMessagesLeftText(const AsianService& service) {
  return QStringLiteral(
             "[남은건수]가 없습니다.\r\n(주)아시안소프트로 전화해서 문자메세지를 구매해 "
             "주세요.\r\n") +
         telephones(service);
}

QString loginFailureText(char code, const std::string& expiry, const QString& id,
                         const AsianService& service) {
  switch (code) {
    case '1':
      return cp949::toQString(expiry) +
             QStringLiteral(
                 "일자로 계약기간이 종료되었습니다.\r\n(주)아시안소프트로 전화해서 "
                 "계약연장을 받으시기 바랍니다.\r\n") +
             telephones(service) +
             QStringLiteral("\r\n\r\n[월사용료 15,000원, 문자메세지 1건당 30원]");
    case '2':
      return noMessagesLeftText(service);
    case '3':
      return QStringLiteral("회원ID및 비밀번호가 틀립니다.");
    case '4':
      return id + QStringLiteral(" 회원ID는 사용중 입니다.");
    default:
      return {};
  }
}

QString remainingText(int64_t remaining) {
  return AmountText(remaining < 0 ? 0 : remaining);
}

namespace {

QString handedOverLine(int64_t count) {
  return QStringLiteral("%1건을 통신망으로 넘겼습니다(문자 서비스의 수신 확인은 없습니다).")
      .arg(count);
}

QString thanks() {
  return QStringLiteral("문자메세지를 이용해 주셔서 감사합니다.\r\n(주)아시안소프트");
}

}  // namespace

QString runEndText(RunEnd end, const RunCounts& counts, const QString& logFile,
                   int64_t stallSeconds) {
  if (end == RunEnd::Completed)
    return QStringLiteral("전달완료!\r\n") + handedOverLine(counts.handedOver) +
           QStringLiteral("\r\n") + thanks();
  QString text =
      end == RunEnd::Dropped
          ? QStringLiteral("서버와 접속이 끊어 졌습니다.\r\n%1건 전달 후 중단되었습니다.")
                .arg(counts.handedOver)
          : QStringLiteral("문자 서비스가 %1초 동안 메세지를 받지 않아 발송을 중단했습니다.\r\n")
                    .arg(stallSeconds) +
                handedOverLine(counts.handedOver);
  if (counts.unconfirmed > 0)
    text += QStringLiteral("\r\n%1건은 도착이 확인되지 않았습니다.").arg(counts.unconfirmed);
  if (!logFile.isEmpty())
    text += QStringLiteral("\r\n발송하지 못한 %1건은 발송기록에 있습니다: %2")
                .arg(counts.notSent)
                .arg(logFile);
  return text;
}

QString testSentText() {
  return QStringLiteral("전달완료!\r\n") + handedOverLine(1) + QStringLiteral("\r\n") + thanks();
}

}  // namespace sms::asian
