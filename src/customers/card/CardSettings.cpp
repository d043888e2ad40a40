// Reading and writing the card's settings files.
#include "customers/card/CardSettings.h"

#include <system_error>

#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// Keeps two choices of the card, each in its own store: the browse order in an ini file resolved
// from the program log folder, the postcode box in the shared string settings.
IniFile drtype(const std::filesystem::path& programLog) {
  return IniFile(paths::resolve(programLog, "DRTYPE.INI"));
}

}  // namespace

int loadCardOrder(const std::filesystem::path& programLog) {
  std::error_code ec;
  // With an error_code a folder that cannot be created throws nothing, and the read below still
  // runs.
  std::filesystem::create_directories(programLog, ec);
  const int order = StrToIntLoose(drtype(programLog).readString("SORT", "INDEX", "0"));
  // A stored 4 comes back as 4, a stored -3 as 0.
  return order > 0 ? order : 0;
}

void saveCardOrder(const std::filesystem::path& programLog, int order) {
  (void)drtype(programLog).writeInteger("SORT", "INDEX", order);
}

// Only an exact "Y" is true; any other loaded text is false.
bool loadSkipPostcodes() { return StringSettingLoad("DRGUEST", "EXPOST", "Y") == "Y"; }

void saveSkipPostcodes(bool skip) {
  (void)StringSettingSave("DRGUEST", "EXPOST", skip ? "Y" : "N");
}
