// SLSCOPE.INI and the shop selection filter.
#include "customers/selection/ShopScope.h"

#include "platform/IniFile.h"
#include "platform/table/Table.h"

namespace {

// Turns eight shop conditions into INI keys and back, and into one xBase filter string. One table
// row per condition drives loading, saving and filter building, so the key names, the field
// compared and the kind of clause are decided in a single place. Rows and conditions are paired by
// position, so the table must keep the order of ShopScopeKey.
struct ScopeField {
  const char* key;    // after "C" (tick), "F" (from) and "T" (to) in the file
  const char* field;  // of SLC.DBF
  bool range;
  bool contains;  // "$": the text anywhere in the field
  bool trimmed;   // stored trimmed
};
// The SLM06 row is the one whose file key and compared field differ: it is stored under CSLM06 and
// FSLM06 but filters on SLC06.
constexpr ScopeField kShopScopeFields[kShopScopeKeyCount] = {
    {"SLM05", "SLM05", true, false, false},  {"SLM01", "SLM01", false, true, true},
    {"SLM04", "SLM04", false, false, false}, {"SLM06", "SLC06", false, false, false},
    {"SLM07", "SLM07", true, false, false},  {"SLM22", "SLM22", false, true, true},
    {"SLM32", "SLM32", false, true, true},   {"SLM88", "SLM88", false, true, true}};

std::string scopeTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::filesystem::path scopeFile(const std::filesystem::path& programLog) {
  return programLog / "SLSCOPE.INI";
}

}  // namespace

// Pads without trimming: "123" gets seven blanks in front, and a text of ten or more characters
// comes back unchanged. Padding twice therefore changes nothing, so loading, leaving a field and
// closing can all call it.
std::string padShopNumber(const std::string& text) {
  return text.size() >= 10 ? text : std::string(10 - text.size(), ' ') + text;
}

ShopScopeSettings loadShopScope(const std::filesystem::path& programLog) {
  std::error_code ignored;
  std::filesystem::create_directories(programLog, ignored);
  const IniFile ini(scopeFile(programLog));
  ShopScopeSettings s;
  for (int i = 0; i < kShopScopeKeyCount; ++i) {
    const ScopeField& f = kShopScopeFields[i];
    const std::string k = f.key;
    s.conditions[i].ticked = ini.readString("CORPSCOPE", "C" + k, "N") == "Y";
    s.conditions[i].from = ini.readString("CORPSCOPE", "F" + k, "");
    if (f.range) s.conditions[i].to = ini.readString("CORPSCOPE", "T" + k, "");
  }
  ShopScopeCondition& number = s[ShopScopeKey::SLM05];
  number.from = padShopNumber(number.from);
  number.to = padShopNumber(number.to);
  return s;
}

// Texts are written whether or not their condition is ticked, so an unticked condition still shows
// its text at the next opening.
bool saveShopScope(const std::filesystem::path& programLog, const ShopScopeSettings& s) {
  std::vector<IniEntry> entries;
  for (int i = 0; i < kShopScopeKeyCount; ++i) {
    const ScopeField& f = kShopScopeFields[i];
    const std::string k = f.key;
    const ShopScopeCondition& c = s.conditions[i];
    entries.push_back({"CORPSCOPE", "C" + k, c.ticked ? "Y" : "N"});
    entries.push_back({"CORPSCOPE", "F" + k, f.trimmed ? scopeTrim(c.from) : c.from});
    if (f.range) entries.push_back({"CORPSCOPE", "T" + k, c.to});
  }
  return IniFile(scopeFile(programLog)).writeStrings(entries);
}

std::string shopConditionFilter(const ShopScopeSettings& s) {
  // Starting from .T. lets each clause open with .and., and with nothing ticked the filter passes
  // every row.
  std::string filter = ".T.";
  for (int i = 0; i < kShopScopeKeyCount; ++i) {
    const ScopeField& f = kShopScopeFields[i];
    const ShopScopeCondition& c = s.conditions[i];
    if (!c.ticked) continue;
    const std::string field = f.field;
    // A "$" test looks for the literal text, so blanks typed around it would have to occur in the
    // field too; the trimmed fields drop them first.
    const std::string value = xb::quoteLiteral(f.trimmed ? scopeTrim(c.from) : c.from);
    if (f.range)
      filter += " .and. ( " + field + " >= " + value + " ) .and. ( " + field +
                " <= " + xb::quoteLiteral(c.to) + ")";
    else if (f.contains)
      filter += " .and. ( " + value + " $ " + field + " )";
    else
      filter += " .and. ( " + field + " = " + value + " )";
  }
  return filter;
}
