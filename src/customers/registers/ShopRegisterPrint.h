// The partner-shop register ("업체명부") in its two layouts: the list
// (TSLPrtC0, template SLPRT#C0) and the card-like block (TSLPrtC1, template
// SLPRT#C1), chosen in SLFORM.INI [CORPREP] of the program's LOG folder.
// The caller sets its table's filter first (the selected shops, or none).
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "print/ReportTemplate.h"

class AppContext;
namespace xb {
class Table;
}

// [CORPREP] of SLFORM.INI: REP_FORM ("0" the list, "1" the cards; default
// "0", trimmed) and REP_NAME (the chosen template's file name, default
// empty). Reading creates the LOG folder.
struct ShopRegisterForm {
  std::string form = "0";
  std::string name;
};
ShopRegisterForm readShopRegisterForm(const std::filesystem::path& programLog);
std::string ReadShopForm(const std::filesystem::path& programLog);
// Writes both keys for a ticked layout: "0" with "SLPRT#C0.TXT", "1" with
// "SLPRT#C1.TXT". False when the file cannot be written.
bool writeShopRegisterForm(const std::filesystem::path& programLog, bool cards);

// The placeholders of one shop, the current row of `slc`, as the list and
// as the card layout fill them; `seq` is the running number.
std::vector<TemplateValue> shopListValues(const xb::Table& slc, int seq);
std::vector<TemplateValue> shopCardValues(const xb::Table& slc, int seq);

// The two print classes, which differ only in their layout: created with
// their table (positioned and filtered by the caller) and the range flag,
// run once.
class ShopRegisterPrint {
 public:
  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog and prints.
  void Execute(const QString& title);

 protected:
  ShopRegisterPrint(bool cards, xb::Table& table, std::filesystem::path dataFolder,
                    bool rangeChoice)
      : cards_(cards),
        table_(table),
        dataFolder_(std::move(dataFolder)),
        rangeChoice_(rangeChoice) {}

 private:
  bool cards_;
  xb::Table& table_;
  std::filesystem::path dataFolder_;
  bool rangeChoice_;
};

class TSLPrtC0 : public ShopRegisterPrint {
 public:
  TSLPrtC0(xb::Table& table, std::filesystem::path dataFolder, bool rangeChoice)
      : ShopRegisterPrint(false, table, std::move(dataFolder), rangeChoice) {}
};

class TSLPrtC1 : public ShopRegisterPrint {
 public:
  TSLPrtC1(xb::Table& table, std::filesystem::path dataFolder, bool rangeChoice)
      : ShopRegisterPrint(true, table, std::move(dataFolder), rangeChoice) {}
};

// Reads the layout and prints the register of `table` titled "업체명부";
// a layout other than "0" and "1" prints nothing and tells nothing.
// Always true.
bool PrintShopRegister(const AppContext& context, bool rangeChoice, xb::Table& table);
