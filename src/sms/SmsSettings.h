// The text-message settings of this PC, in the program's LOG\SLUSER.INI:
// [Member] the service account the senders last used, [SMSLOG] the accounts
// that sent to a list, [SMS1] the TCP service, [SMS2] the second service's
// HTTP adapter. The file holds a password, so every write leaves it readable
// by its owner only. Texts are CP949 bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sms {

struct MemberAccount {
  std::string id;         // SMSID
  std::string password;   // SMSPASS
  bool autoLogin = true;  // SMSAUTO "Y"/"N"
  std::string callback;   // SMSREQ, default "01"
};

// [SMS1]: the TCP service's server and the values its messages show.
struct AsianService {
  std::string host;                     // Host; empty: not configured
  uint16_t port = 30002;                // Port
  std::string reservedId = "vantorel";  // ReservedId: an account never saved
  std::string inquiryTel;               // InquiryTel
  std::string mobileTel;                // MobileTel
};

// [SMS2]: the second service's adapter.
struct SureMSettings {
  std::string url;         // Url: where the adapter posts its requests; empty: none
  std::string web;         // Web: base of the service's web pages
  std::string supportTel;  // SupportTel: shown in the window's caption
  int timeoutMs = 15000;   // TimeoutMs
};

class SmsSettings {
 public:
  // `programLog`: the program's LOG folder (created on the first write).
  explicit SmsSettings(std::filesystem::path programLog);

  std::filesystem::path userIni() const { return log_ / "SLUSER.INI"; }
  std::filesystem::path memoFile() const { return log_ / "SMSMEMO.INI"; }

  MemberAccount account() const;
  // SMSID and SMSPASS. False when the file cannot be written.
  bool saveAccount(std::string_view id, std::string_view password);
  bool saveAutoLogin(bool on);
  bool saveCallback(std::string_view number);
  // Notes in [SMSLOG] that `id` sent to a list. The value stays empty: the
  // password is never copied there.
  bool noteListAccount(std::string_view id);

  AsianService asian() const;
  SureMSettings sureM() const;

 private:
  bool write(std::string_view section, std::string_view key, std::string_view value);

  std::filesystem::path log_;
};

}  // namespace sms
