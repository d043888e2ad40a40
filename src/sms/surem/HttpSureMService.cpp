// The second service's HTTP adapter.
#include "sms/surem/HttpSureMService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <charconv>

namespace sms {
namespace {

// Turns the four operations into form-encoded POSTs and reads the key=value answer back into codes
// and amounts. Each operation lists its fields, lets post() do the exchange, picks its values from
// the answer map and ends in codeOf(), which folds a failed exchange and an answer without a
// usable code into one code. The object keeps nothing between calls but the URL and the time-out,
// so the caller passes the group code from Login on to the later operations itself.
QByteArray encode(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size())).toPercentEncoding();
}

// The whole text must be a number: "120" gives 120, while "12a", an empty value, one too large for
// 64 bits or a missing key gives def.
int64_t number(const std::map<std::string, std::string>& answer, const std::string& key,
               int64_t def) {
  auto it = answer.find(key);
  if (it == answer.end()) return def;
  int64_t value = def;
  const std::string& text = it->second;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : def;
}

std::string text(const std::map<std::string, std::string>& answer, const std::string& key) {
  auto it = answer.find(key);
  return it == answer.end() ? std::string() : it->second;
}

int codeOf(bool answered, const std::map<std::string, std::string>& answer) {
  return answered ? int(number(answer, "code", suremcode::kConnectFailed))
                  : suremcode::kConnectFailed;
}

}  // namespace

HttpSureMService::HttpSureMService(std::string url, int timeoutMs)
    : url_(std::move(url)), timeoutMs_(timeoutMs) {}

bool HttpSureMService::post(const Fields& fields,
                            std::map<std::string, std::string>& answer) const {
  if (url_.empty()) return false;
  QByteArray body;
  for (const auto& [key, value] : fields) {
    if (!body.isEmpty()) body += '&';
    // Both sides are percent-encoded byte by byte, so the CP949 bytes keep their values and a
    // message such as a&b, sent as a%26b, cannot split into another field.
    body += encode(key) + '=' + encode(value);
  }
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(QString::fromStdString(url_)));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QStringLiteral("application/x-www-form-urlencoded; charset=EUC-KR"));
  // Ends a silent exchange: on expiry the reply is aborted and finished still comes, without which
  // the loop below would go on waiting.
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply* reply = network.post(request, body);
  // The operations are synchronous, as the window calls them; the operator's
  // input waits meanwhile so no second command starts inside this one.
  QEventLoop wait;
  QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  // Qt reports HTTP statuses of 400 and above as errors too, so the body of such a page is not
  // taken for an answer.
  const bool ok = reply->error() == QNetworkReply::NoError;
  const QByteArray data = reply->readAll();
  reply->deleteLater();
  if (!ok) return false;
  for (const QByteArray& line : data.split('\n')) {
    // The first = divides, so company=A=B gives the value A=B. Lines without = or with nothing
    // before it are skipped, trimming removes the CR of a CR LF ending, and the last of repeated
    // keys wins.
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    answer[line.left(eq).trimmed().toStdString()] = line.mid(eq + 1).trimmed().toStdString();
  }
  return true;
}

// The account is overwritten whatever the code: after a failed exchange its texts are empty and
// both amounts 0, so the caller must look at the code before using it.
int HttpSureMService::Login(const std::string& id, const std::string& password,
                            SureMAccount& account) {
  std::map<std::string, std::string> answer;
  const bool answered = post({{"op", "login"}, {"id", id}, {"password", password}}, answer);
  account.groupCode = text(answer, "group");
  account.company = text(answer, "company");
  account.balance = number(answer, "balance", 0);
  account.price = number(answer, "price", 0);
  return codeOf(answered, answer);
}

int HttpSureMService::Query(const std::string& id, const std::string& groupCode, int64_t& balance,
                            int64_t& price) {
  std::map<std::string, std::string> answer;
  const bool answered = post({{"op", "query"}, {"id", id}, {"group", groupCode}}, answer);
  // The amounts passed in serve as defaults, so a failed query leaves the caller's values as they
  // were.
  balance = number(answer, "balance", balance);
  price = number(answer, "price", price);
  return codeOf(answered, answer);
}

int HttpSureMService::SendSMS(const SureMSms& s, int64_t& balance, int64_t& price) {
  std::map<std::string, std::string> answer;
  const bool answered = post({{"op", "sms"},
                              {"id", s.id},
                              {"company", s.company},
                              {"group", s.groupCode},
                              {"dept", s.dept},
                              {"phone1", s.phone[0]},
                              {"phone2", s.phone[1]},
                              {"phone3", s.phone[2]},
                              {"name", s.name},
                              {"callback1", s.callback[0]},
                              {"callback2", s.callback[1]},
                              {"callback3", s.callback[2]},
                              {"message", s.message},
                              {"date", s.date},
                              {"time", s.time}},
                             answer);
  balance = number(answer, "balance", balance);
  price = number(answer, "price", price);
  return codeOf(answered, answer);
}

// Telephone and callback go unsplit here, unlike in SendSMS, and no amount is handed back, so the
// caller's balance does not move.
int HttpSureMService::SendMMS(const SureMMms& m) {
  std::map<std::string, std::string> answer;
  const bool answered = post({{"op", "mms"},
                              {"id", m.id},
                              {"group", m.groupCode},
                              {"phone", m.phone},
                              {"callback", m.callback},
                              {"subject", m.subject},
                              {"message", m.message},
                              {"date", m.date}},
                             answer);
  return codeOf(answered, answer);
}

}  // namespace sms
