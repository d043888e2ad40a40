// The second service through HTTP: our adapter in place of the service's COM
// component, which these PCs cannot run. Each operation is one POST to the
// configured URL ([SMS2] Url of SLUSER.INI); the body is
// application/x-www-form-urlencoded with CP949 values:
//   op=login  id, password          -> code, group, company, balance, price
//   op=query  id, group             -> code, balance, price
//   op=sms    id, company, group, dept, phone1..3, name, callback1..3,
//             message, date, time   -> code, balance, price
//   op=mms    id, group, phone, callback, subject, message, date -> code
// The answer's body is "key=value" lines (CP949). The password travels only
// in the login's body, never in a URL. No URL, no answer within the time-out
// or an answer without a code: code 21 (the service could not be reached).
// Talking to the real service needs its vendor's HTTP interface; only this
// adapter changes then.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sms/surem/SureMService.h"

namespace sms {

class HttpSureMService : public SureMService {
 public:
  HttpSureMService(std::string url, int timeoutMs);

  int Login(const std::string& id, const std::string& password, SureMAccount& account) override;
  int Query(const std::string& id, const std::string& groupCode, int64_t& balance,
            int64_t& price) override;
  int SendSMS(const SureMSms& sms, int64_t& balance, int64_t& price) override;
  int SendMMS(const SureMMms& mms) override;

 private:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // The answer's keys, or nothing on a failed exchange (code 21).
  bool post(const Fields& fields, std::map<std::string, std::string>& answer) const;

  std::string url_;
  int timeoutMs_;
};

}  // namespace sms
