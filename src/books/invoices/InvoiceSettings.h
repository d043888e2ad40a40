// The invoice settings kept in <program folder>/LOG/SLTYPE.INI, section
// [SGS]: the supplier block, the paper form of each document kind, the
// print options and the two footer texts. Values are CP949 text as stored.
#pragma once

#include <filesystem>
#include <string>

// One side of a document: the office (supplier) or the customer (buyer).
struct InvoiceParty {
  std::string registration;  // business registration number as typed
  std::string company;
  std::string representative;
  std::string address1;
  std::string address2;
  std::string type1;  // business type, two parts
  std::string type2;
  std::string kind1;  // business kind, two parts
  std::string kind2;
};

struct InvoiceSettings {
  bool hangulItem = true;           // SGS_HAN13
  bool hangulSpec = true;           // SGS_HAN14
  bool zeroHide = false;            // SGS_ZEROHIDE
  bool specInUnit = false;          // SGS_DANOK
  bool tradeDate = false;           // SGS_GDATE
  std::string taxForm = "0";        // SGS_SFORM as stored: "0", "1", "2"
  std::string statementForm = "0";  // SGS_GFORM as stored: "0", "1"
  InvoiceParty supplier;            // SGS_FRNO (default "000-00-00000") ...
  bool taxFooterOn = false;         // TAXBOTYN
  std::string taxFooter;            // TAXBOT, kept while switched off
  bool statementFooterOn = false;   // TRABOTYN
  std::string statementFooter;      // TRABOT

  // The footer a form prints: the text while switched on, else one blank.
  std::string taxFooterText() const { return taxFooterOn ? taxFooter : " "; }
  std::string statementFooterText() const { return statementFooterOn ? statementFooter : " "; }
};

// Reads every key with its default; a missing file or folder gives the
// defaults (the LOG folder is created when missing).
InvoiceSettings LoadInvoiceSettings(const std::filesystem::path& programLogFolder);

// Writes every key, in the settings window's order (SGS_HAN13, SGS_HAN14,
// SGS_SFORM, SGS_GFORM, the supplier block, SGS_ZEROHIDE, SGS_GDATE,
// SGS_DANOK, TAXBOTYN, TAXBOT, TRABOTYN, TRABOT), creating the folder and
// the file. False, with the file as it was, when it cannot be written.
bool SaveInvoiceSettings(const std::filesystem::path& programLogFolder,
                         const InvoiceSettings& settings);

// The combo boxes of the two form choices. A stored value shows the item
// StrToIntLoose gives when that item exists, else no item (-1); the item
// chosen is stored as "0", "1" and, for anything else, "2" (tax invoice) or
// "1" (statement), so a combo left without a selection saves the last form.
inline constexpr int kTaxFormItems = 3;
inline constexpr int kStatementFormItems = 2;
int FormComboIndex(const std::string& stored, int itemCount);
std::string TaxFormValue(int comboIndex);
std::string StatementFormValue(int comboIndex);
