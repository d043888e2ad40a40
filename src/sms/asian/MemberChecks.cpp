// The membership windows' checks.
#include "sms/asian/MemberChecks.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace sms::member {
namespace {

bool blankOrHoldsBlank(const std::string& text) {
  return text.empty() || text.find(' ') != std::string::npos;
}

std::optional<Refusal> passwordRefusal(const std::string& password, const std::string& again,
                                       const QString& differ) {
  if (blankOrHoldsBlank(password) || blankOrHoldsBlank(again))
    return Refusal{QStringLiteral("비밀번호에 공백이 있어선 안됩니다."), Field::Password};
  if (password != again) return Refusal{differ, Field::Password};
  if (password.size() < 4 || again.size() < 4)
    return Refusal{QStringLiteral("비밀번호는 네자 이상 입력해야 합니다"), Field::Password};
  return std::nullopt;
}

std::optional<Refusal> emailRefusal(const std::string& email) {
  if (email.find('@') == std::string::npos)
    return Refusal{QStringLiteral("이메일 주소를 입력해 주세요."), Field::Email};
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> joinRefusal(const std::string& id, const std::string& password,
                                   const std::string& again, const std::string& resident,
                                   const std::string& email) {
  if (blankOrHoldsBlank(id))
    return Refusal{QStringLiteral("회원ID에 공백이 있어선 안됩니다."), Field::Id};
  if (auto refusal =
          passwordRefusal(password, again, QStringLiteral("비밀번호와 비밀번호확인이 틀립니다.")))
    return refusal;
  if (resident.find_first_not_of(' ') == std::string::npos)
    return Refusal{QStringLiteral("주민번호를 입력해 주세요."), Field::Resident};
  return emailRefusal(email);
}

std::optional<Refusal> changeRefusal(const std::string& password, const std::string& again,
                                     const std::string& email) {
  if (auto refusal = passwordRefusal(password, again,
                                     QStringLiteral("비밀번호변경과 비밀번호확인이 틀립니다.")))
    return refusal;
  return emailRefusal(email);
}

QString residentMask() { return QStringLiteral("000000-0000000; "); }

std::string residentCharacters(const QString& displayText) {
  QString text = displayText.leftJustified(14, QLatin1Char(' '), true);
  text.remove(6, 1);
  return text.toStdString();
}

QString residentShown(const std::string& characters) {
  const QString text = QString::fromStdString(characters).leftJustified(13, QLatin1Char(' '), true);
  return text.left(6) + QLatin1Char('-') + text.mid(6);
}

QValidator* idValidator(QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9_a-z]*")), parent);
}

QValidator* passwordValidator(QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-z]*")), parent);
}

}  // namespace sms::member
