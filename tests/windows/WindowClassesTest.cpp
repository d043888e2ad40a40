// Every window class of the program is accounted for by the window
// contract: opened by it (a window of the registry or a dialog opened by
// hand), or listed below with the window that opens it, whose walk meets it
// as one of its dialogs. A window class added to the program fails here
// until it is placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "WindowContractNames.h"

namespace fs = std::filesystem;

namespace {

// Windows opened only from another window (by its class or registry
// name); "start" for the windows of the program's start itself.
const std::map<std::string, std::string> kOpenedFrom = {
    {"TFormBPImage", "TFormDRGuest"},
    {"TFormBankStat", "TFormBankMain"},
    {"TFormBookFound", "TFormBankMain"},
    {"TFormBookSort", "TFormBankMain"},
    {"TFormChangeNo", "TFormDRGuestRep"},
    {"TFormCorpAll", "TFormCorpMain"},
    {"TFormCorpMainSet", "TFormCorpMain"},
    {"TFormCorpRepForm", "TFormCorpRep"},
    {"TFormCorpScope", "TFormCorpSMS"},
    {"TFormCorpSeek", "TFormCorpSMS"},
    {"TFormCorpSort", "TFormCorpSMS"},
    {"TFormDBFtoXLS", "TFormCorpRep"},
    {"TFormDM", "TFormDRGuestDM"},
    {"TFormDMFont", "TFormDM"},
    {"TFormDMPageSetUp", "TFormDM"},
    {"TFormDRBufferSeek", "TFormDRBuffer"},
    {"TFormDRBufferView", "TFormDRBuffer"},
    {"TFormDRCorpHistory", "TFormCorpMain"},
    {"TFormDRDayCancel", "TFormDRDay"},
    {"TFormDRDayCostDone", "TFormDRDay"},
    {"TFormDRDayCostIN", "TFormDRDayCostDone"},
    {"TFormDRDayCostInTable", "TFormDRDay"},
    {"TFormDRDaySeek", "TFormDRDay"},
    {"TFormDRDaySort", "TFormDRDay"},
    {"TFormDRDriverHistory", "TFormDRDriver"},
    {"TFormDRDriverMenu", "TFormDRDay"},
    {"TFormDRDriverSeek", "TFormDRDriver"},
    {"TFormDRDriverSort", "TFormDRDriver"},
    {"TFormDRGuestAll", "TFormDRGuest"},
    {"TFormDRGuestHistory", "TFormDRGuest"},
    {"TFormDRGuestScope", "TFormDRGuestSMS"},
    {"TFormDRGuestSeek", "TFormDRGuest"},
    {"TFormDRGuestSort", "TFormDRGuest"},
    {"TFormDRRep81", "TFormDRDay"},
    {"TFormDRSSeek", "TFormDRWooSu"},
    {"TFormDRSSort", "TFormDRWooSu"},
    {"TFormDRScanDRM", "TFormDRDay"},
    {"TFormDRScope01", "TFormDRGuestRep"},
    {"TFormDRScope36", "TFormDRHuman"},
    {"TFormDRScope38", "TFormDRWooSu"},
    {"TFormDRStat", "TFormDRDay"},
    {"TFormDRbufferErase", "TFormDRBuffer"},
    {"TFormDRbufferSort", "TFormDRBuffer"},
    {"TFormLogo", "start"},
    {"TFormLstMain", "TFormDRGuest"},
    {"TFormMain", "start"},
    {"TFormMasterData", "TFormBankData"},  // the class of the three master registers
    {"TFormMasterSeek", "TFormBankData"},
    {"TFormPLScope03", "TFormPL210"},
    {"TFormPageSetUp", "TFormDRGuestRep"},
    {"TFormPassBack", "TFormPass"},
    {"TFormPassOk", "start"},
    {"TFormPostCode", "TFormDRGuest"},
    {"TFormPostSeek", "TFormPostMain"},
    {"TFormProgress", "TFormPostMain"},
    {"TFormPrtBoard", "TFormDRGuestRep"},
    {"TFormPrtStat", "TFormDM"},
    {"TFormSGFound", "TFormSGMain"},
    {"TFormSGItem", "TFormSGMain"},
    {"TFormSGList", "TFormSGMain"},
    {"TFormSGSort", "TFormSGMain"},
    {"TFormSLCom", "TFormCorpMain"},
    {"TFormSLComSet", "TFormSLCom"},
    {"TFormSLCorpMember", "TFormCorpMain"},
    {"TFormSLEvent", "TFormSystem"},
    {"TFormSLImage", "TFormDRGuest"},
    {"TFormSLMemo", "TFormCorpMain"},
    {"TFormSLScope", "TFormCoinMain"},
    {"TFormSLScope01", "TFormDRGuest"},
    {"TFormSLScope41", "TFormSGMain"},
    {"TFormSMS", "TFormDRGuestSMS"},
    {"TFormSMSSend", "TFormDRGuestSMS"},
    {"TFormSuperPass", "TFormServer"},
    {"TFormTable", "TFormDRGuest"},
    {"TFormTemplateEdit", "TFormCorpRep"},
};

// The window classes the program's headers declare: a class named TForm...
// deriving from another.
std::set<std::string> declaredWindowClasses() {
  const std::regex declaration(R"(^class (TForm\w+)(?: final)? : public )");
  std::set<std::string> classes;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PELMOR_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, declaration)) classes.insert(m[1]);
    }
  }
  return classes;
}

TEST(WindowContractTable, AccountsForEveryWindowTheProgramCanConstruct) {
  const std::set<std::string> opened = windowsTheContractOpens();
  const std::set<std::string> declared = declaredWindowClasses();
  ASSERT_GT(declared.size(), 100u) << "the source tree was not found at " << PELMOR_SOURCE_DIR;
  for (const std::string& name : declared)
    EXPECT_TRUE(opened.count(name) || kOpenedFrom.count(name))
        << name << " is neither opened by the window contract nor listed with its opener";
  for (const auto& [name, opener] : kOpenedFrom) {
    EXPECT_TRUE(declared.count(name)) << name << " is listed but no longer declared";
    EXPECT_FALSE(opened.count(name)) << name << " is opened by the contract and listed too";
    // The opener leads, window by window, to one the contract opens.
    std::string at = opener;
    for (int depth = 0; depth < 8 && kOpenedFrom.count(at); ++depth) at = kOpenedFrom.at(at);
    EXPECT_TRUE(at == "start" || opened.count(at)) << name << " is opened from " << opener
                                                   << ", which leads to no window the contract opens";
  }
}

}  // namespace
