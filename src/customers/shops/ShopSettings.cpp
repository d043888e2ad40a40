// Reading and writing the partner-shop card's settings files.
#include "customers/shops/ShopSettings.h"

#include <system_error>

#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// The card's settings are read and written key by key in [SET] of CORPMAIN.INI, while the mail
// choice and area code go through the shared settings helpers. This helper opens the file for both
// directions and creates the folder first, so even a load can create it. An error in creating it
// is dropped here; the savers of the order, mail choice and area code drop write failures too, and
// only saveCorpMainSettings reports them.
IniFile corpMainIni(const std::filesystem::path& programLog) {
  std::error_code ec;
  std::filesystem::create_directories(programLog, ec);
  return IniFile(paths::resolve(programLog, "CORPMAIN.INI"));
}

std::string yesNo(bool on) { return on ? "Y" : "N"; }

}  // namespace

std::string CorpMainSettings::lineCaption(int line) const {
  if (ownCaption[size_t(line)]) return captions[size_t(line)];
  return " " + std::to_string(line + 1);
}

CorpMainSettings loadCorpMainSettings(const std::filesystem::path& programLog) {
  const IniFile ini = corpMainIni(programLog);
  auto flag = [&](const std::string& key, const char* def) {
    return ini.readString("SET", key, def) == "Y";
  };
  CorpMainSettings s;
  s.dupCheck = flag("DUP01", "Y");
  for (size_t i = 0; i < kExtraLineKeys.size(); ++i) {
    // Keys follow the field number but default captions follow the screen position: i = 1 reads
    // HAN43, CHK43 and FLD43, and its default caption ends in 2.
    const std::string n = kExtraLineKeys[i];
    s.hangul[i] = flag("HAN" + n, "Y");
    s.ownCaption[i] = flag("CHK" + n, "N");
    s.captions[i] =
        ini.readString("SET", "FLD" + n, cp949::fromUtf8Lossy("기타사항-") + std::to_string(i + 1));
  }
  return s;
}

bool saveCorpMainSettings(const std::filesystem::path& programLog, const CorpMainSettings& s) {
  IniFile ini = corpMainIni(programLog);
  bool ok = ini.writeString("SET", "DUP01", yesNo(s.dupCheck));
  for (size_t i = 0; i < kExtraLineKeys.size(); ++i) {
    const std::string n = kExtraLineKeys[i];
    // The write stands before `&& ok`, so one failed key does not keep the remaining ones from
    // being written.
    ok = ini.writeString("SET", "HAN" + n, yesNo(s.hangul[i])) && ok;
    ok = ini.writeString("SET", "CHK" + n, yesNo(s.ownCaption[i])) && ok;
    ok = ini.writeString("SET", "FLD" + n, s.captions[i]) && ok;
  }
  return ok;
}

int loadShopOrder(const std::filesystem::path& programLog) {
  // The number is read as text and converted here, so a missing key goes through the same path as
  // a stored "0".
  const int order = StrToIntLoose(corpMainIni(programLog).readString("SET", "INDEX", "0"));
  return order > 0 ? order : 0;
}

void saveShopOrder(const std::filesystem::path& programLog, int order) {
  (void)corpMainIni(programLog).writeInteger("SET", "INDEX", order);
}

int loadShopMailChoice(const std::filesystem::path& programLog) {
  return FoundSettingLoad(programLog, "SLC");
}
void saveShopMailChoice(const std::filesystem::path& programLog, int choice) {
  (void)FoundSettingSave(programLog, "SLC", choice);
}
std::string loadShopAreaCode() { return StringSettingLoad("SLC", "SLCDDD", ""); }
void saveShopAreaCode(const std::string& code) { (void)StringSettingSave("SLC", "SLCDDD", code); }
