// The second text-message service (슈어엠) as its sender window calls it:
// four synchronous operations answering integer codes, with the Part's
// arguments and the out values the window reads. Texts are CP949 bytes.
// The office's PCs have no COM; HttpSureMService.h is the adapter built.
#pragma once

#include <cstdint>
#include <string>

namespace sms {

// Codes the window knows; any other code is the service's.
namespace suremcode {
constexpr int kOk = 1;              // logged in / sent
constexpr int kSentMms = 79;        // an MMS counted as sent
constexpr int kConnectFailed = 21;  // the service could not be reached
}  // namespace suremcode

// What Login hands back.
struct SureMAccount {
  std::string groupCode;  // "A": passed on to every later operation
  std::string company;    // "B": shown as the account's name
  int64_t balance = 0;
  int64_t price = 0;  // per message
};

struct SureMSms {
  std::string id, company, groupCode, dept = "DeptName";
  std::string phone[3];  // first three digits, middle, last four
  std::string name;
  std::string callback[3];
  std::string message;  // ends with CR LF
  std::string date;     // "YYYYMMDD", "00000000" when not reserved
  std::string time;     // "HHNNSS", "000000" when not reserved
};

struct SureMMms {
  std::string id, groupCode, phone, callback, subject, message;
  std::string date;  // 14 digits when reserved, else empty
};

class SureMService {
 public:
  virtual ~SureMService() = default;
  // Code 1: logged in and `account` filled.
  virtual int Login(const std::string& id, const std::string& password, SureMAccount& account) = 0;
  // Refreshes the balance and price (the code is not read by the window).
  virtual int Query(const std::string& id, const std::string& groupCode, int64_t& balance,
                    int64_t& price) = 0;
  // Code 1 or 79 counts as sent. `balance` follows the service.
  virtual int SendSMS(const SureMSms& sms, int64_t& balance, int64_t& price) = 0;
  virtual int SendMMS(const SureMMms& mms) = 0;
};

}  // namespace sms
