// SLTYPE.INI [SGS]: reading with the defaults, writing in the window's order.
#include "books/invoices/InvoiceSettings.h"

#include <system_error>
#include <vector>

#include "common/xModuleText.h"
#include "platform/IniFile.h"

namespace {

constexpr const char* kSgsSection = "SGS";

IniFile sltypeFile(const std::filesystem::path& programLogFolder) {
  return IniFile(programLogFolder / "SLTYPE.INI");
}

// The counterpart of the flag reader in LoadInvoiceSettings, which takes exactly "Y" for on.
const char* yesNo(bool on) { return on ? "Y" : "N"; }

// The supplier block's keys and where each lands.
struct SupplierKey {
  const char* key;
  std::string InvoiceParty::*member;
};
// Loading and saving both walk this table, so a new row is read and written without further code.
// Its order is the order in which the supplier block is written.
constexpr SupplierKey kSupplierKeys[] = {
    {"SGS_FRNO", &InvoiceParty::registration},     {"SGS_FRCOMP", &InvoiceParty::company},
    {"SGS_FRNAME", &InvoiceParty::representative}, {"SGS_FRADDR1", &InvoiceParty::address1},
    {"SGS_FRADDR2", &InvoiceParty::address2},      {"SGS_FRUP1", &InvoiceParty::type1},
    {"SGS_FRUP2", &InvoiceParty::type2},           {"SGS_FRJONG1", &InvoiceParty::kind1},
    {"SGS_FRJONG2", &InvoiceParty::kind2}};

}  // namespace

InvoiceSettings LoadInvoiceSettings(const std::filesystem::path& programLogFolder) {
  std::error_code ec;
  // A failure goes into ec and is passed over: reading continues, and keys that cannot be found
  // take their defaults.
  std::filesystem::create_directories(programLogFolder, ec);
  const IniFile ini = sltypeFile(programLogFolder);
  auto read = [&ini](const char* key, const char* def) {
    return ini.readString(kSgsSection, key, def);
  };
  // The default applies to a missing key. A stored value other than a capital "Y" means off, also
  // for the two options that are on by default.
  auto flag = [&read](const char* key, const char* def) { return read(key, def) == "Y"; };
  InvoiceSettings s;
  s.hangulItem = flag("SGS_HAN13", "Y");
  s.hangulSpec = flag("SGS_HAN14", "Y");
  s.zeroHide = flag("SGS_ZEROHIDE", "N");
  s.specInUnit = flag("SGS_DANOK", "N");
  s.tradeDate = flag("SGS_GDATE", "N");
  s.taxForm = read("SGS_SFORM", "0");
  s.statementForm = read("SGS_GFORM", "0");
  for (const SupplierKey& k : kSupplierKeys) {
    // The registration number alone has a visible default; the other supplier texts start empty.
    s.supplier.*k.member =
        read(k.key, k.member == &InvoiceParty::registration ? "000-00-00000" : "");
  }
  s.taxFooterOn = flag("TAXBOTYN", "N");
  s.taxFooter = read("TAXBOT", "");
  s.statementFooterOn = flag("TRABOTYN", "N");
  s.statementFooter = read("TRABOT", "");
  return s;
}

bool SaveInvoiceSettings(const std::filesystem::path& programLogFolder,
                         const InvoiceSettings& settings) {
  // The entries are collected first and handed over in one call, in the order of the puts below,
  // so moving a put changes the order written.
  std::vector<IniEntry> entries;
  auto put = [&entries](const char* key, std::string value) {
    entries.push_back({kSgsSection, key, std::move(value)});
  };
  put("SGS_HAN13", yesNo(settings.hangulItem));
  put("SGS_HAN14", yesNo(settings.hangulSpec));
  put("SGS_SFORM", settings.taxForm);
  put("SGS_GFORM", settings.statementForm);
  // Both footers are saved whether or not they are switched on, so a text survives being switched
  // off.
  for (const SupplierKey& k : kSupplierKeys) put(k.key, settings.supplier.*k.member);
  put("SGS_ZEROHIDE", yesNo(settings.zeroHide));
  put("SGS_GDATE", yesNo(settings.tradeDate));
  put("SGS_DANOK", yesNo(settings.specInUnit));
  put("TAXBOTYN", yesNo(settings.taxFooterOn));
  put("TAXBOT", settings.taxFooter);
  put("TRABOTYN", yesNo(settings.statementFooterOn));
  put("TRABOT", settings.statementFooter);
  return sltypeFile(programLogFolder).writeStrings(entries);
}

// A stored "2" gives item 2 of three, but -1 where the combo has two items.
int FormComboIndex(const std::string& stored, int itemCount) {
  const int index = StrToIntLoose(stored);
  return index >= 0 && index < itemCount ? index : -1;
}

// A stored "7" shows no item, and saving that combo as it stands passes -1 and turns the value
// into "2".
std::string TaxFormValue(int comboIndex) {
  return comboIndex == 0 ? "0" : comboIndex == 1 ? "1" : "2";
}

// Index 1 and a missing selection (-1) both give "1".
std::string StatementFormValue(int comboIndex) { return comboIndex == 0 ? "0" : "1"; }
