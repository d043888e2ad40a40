// SLBANK.INI [SET] of the deposit book.
#include "books/masters/DepositSettings.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace books {
namespace {

// Maps two INI strings to two flags and back, and turns the flags into the balance rule to
// rebuild. Reading and writing both go through settingsFile, so they agree on the path.
IniFile settingsFile(const std::filesystem::path& dataFolder) {
  return IniFile(paths::resolve(dataFolder, "LOG\\SLBANK.INI"));
}

}  // namespace

DepositSettings readDepositSettings(const std::filesystem::path& dataFolder) {
  const IniFile ini = settingsFile(dataFolder);
  // The comparison is exact: a BANKAUTO of "y" reads as off.
  return {ini.readString("SET", "BANKSTAT", "1") == "1",
          ini.readString("SET", "BANKAUTO", "Y") == "Y"};
}

bool writeDepositSettings(const std::filesystem::path& dataFolder, const DepositSettings& s) {
  std::error_code ec;
  std::filesystem::create_directories(paths::resolve(dataFolder, "LOG"), ec);
  IniFile ini = settingsFile(dataFolder);
  // A failed BANKSTAT write skips BANKAUTO, and either failure makes the result false.
  return ini.writeString("SET", "BANKSTAT", s.perBank ? "1" : "2") &&
         ini.writeString("SET", "BANKAUTO", s.autoRecompute ? "Y" : "N");
}

BalanceRule saveRule(const DepositSettings& s) {
  return s.autoRecompute ? recomputeRule(s) : BalanceRule::None;
}

BalanceRule recomputeRule(const DepositSettings& s) {
  return s.perBank ? BalanceRule::DepositPerBank : BalanceRule::DepositOverall;
}

}  // namespace books
