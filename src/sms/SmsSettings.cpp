// SLUSER.INI's text-message sections.
#include "sms/SmsSettings.h"

#include <system_error>

#include "platform/IniFile.h"

namespace sms {

// Maps sections of one INI file to small structs and back. Nothing is cached here: each read or
// write builds its own IniFile on userIni(), and only the folder is kept. The save functions all
// go through write, which also narrows the file's permissions.
SmsSettings::SmsSettings(std::filesystem::path programLog) : log_(std::move(programLog)) {}

MemberAccount SmsSettings::account() const {
  IniFile ini(userIni());
  MemberAccount account;
  account.id = ini.readString("Member", "SMSID", "");
  account.password = ini.readString("Member", "SMSPASS", "");
  // Only an exact "N" switches this off; a missing key counts as "Y".
  account.autoLogin = ini.readString("Member", "SMSAUTO", "Y") != "N";
  account.callback = ini.readString("Member", "SMSREQ", "01");
  return account;
}

bool SmsSettings::write(std::string_view section, std::string_view key, std::string_view value) {
  IniFile ini(userIni());
  if (!ini.writeString(section, key, value)) return false;
  // A failure to set permissions is ignored, so the result tells only whether the value was
  // written. Replacing the mode, not adding to it, is what takes away group and other access.
  std::error_code ignored;
  std::filesystem::permissions(
      userIni(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, ignored);
  return true;
}

bool SmsSettings::saveAccount(std::string_view id, std::string_view password) {
  // The password is written only if the id was, so after false the new id may already be stored.
  return write("Member", "SMSID", id) && write("Member", "SMSPASS", password);
}

bool SmsSettings::saveAutoLogin(bool on) { return write("Member", "SMSAUTO", on ? "Y" : "N"); }

bool SmsSettings::saveCallback(std::string_view number) {
  return write("Member", "SMSREQ", number);
}

// The id is the key itself, so noting the same account again writes the same entry.
bool SmsSettings::noteListAccount(std::string_view id) { return write("SMSLOG", id, ""); }

AsianService SmsSettings::asian() const {
  IniFile ini(userIni());
  AsianService service;
  service.host = ini.readString("SMS1", "Host", "");
  int port = ini.readInteger("SMS1", "Port", 30002);
  // The range is tested on the int before narrowing: 70000 cast directly to 16 bits would become
  // 4464, but here it gives 30002.
  service.port = port > 0 && port < 65536 ? uint16_t(port) : uint16_t(30002);
  service.reservedId = ini.readString("SMS1", "ReservedId", service.reservedId);
  service.inquiryTel = ini.readString("SMS1", "InquiryTel", "");
  service.mobileTel = ini.readString("SMS1", "MobileTel", "");
  return service;
}

SureMSettings SmsSettings::sureM() const {
  IniFile ini(userIni());
  SureMSettings service;
  service.url = ini.readString("SMS2", "Url", "");
  service.web = ini.readString("SMS2", "Web", "");
  service.supportTel = ini.readString("SMS2", "SupportTel", "");
  // The struct's own initial value serves as the default, so it is kept in one place.
  service.timeoutMs = ini.readInteger("SMS2", "TimeoutMs", service.timeoutMs);
  return service;
}

}  // namespace sms
