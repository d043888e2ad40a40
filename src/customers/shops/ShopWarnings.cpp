// The duplicate-name and duplicate-telephone warnings of the shop card.
#include "customers/shops/ShopWarnings.h"

#include "common/grids/CursorKeeper.h"
#include "common/xModuleText.h"
#include "customers/shops/ShopKeys.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Puts back the cursor's filter when the warning ends, whichever way it
// ends; declared after the CursorKeeper, so the row is found again with the
// filter in force.
class ShopFilterKeeper {
 public:
  explicit ShopFilterKeeper(xb::Table& t) : t_(t), filter_(t.filter()) {}
  ~ShopFilterKeeper() { (void)t_.setFilter(filter_); }
  ShopFilterKeeper(const ShopFilterKeeper&) = delete;
  ShopFilterKeeper& operator=(const ShopFilterKeeper&) = delete;

 private:
  xb::Table& t_;
  std::string filter_;
};

// The lines of both warnings below their heading, from the found row.
std::string shopLines(const xb::Table& slc, const char* nameCaption, const char* addressCaption) {
  const bool branch = slc.getString("SLM39") == "1";
  const std::string line1 = TrimStr(slc.getString(branch ? "SLM22" : "SLM32"));
  const std::string line2 = TrimStr(slc.getString(branch ? "SLM23" : "SLM33"));
  const std::string tel = slc.getString(branch ? "SLM27" : "SLM34");
  auto u = [](const char* text) { return cp949::fromUtf8Lossy(text); };
  return "\r" + u("관리번호 : ") + TrimStr(slc.getString("SLM05")) + "\r\r" + u(nameCaption) +
         slc.getString("SLM01") + "\r" + u(addressCaption) + line1 + " " + line2 + "\r" +
         u("전화번호 : ") + tel + "\r" + u("대표자명 : ") + slc.getString("SLC08") + "\r" +
         u("담당자명 : ") + slc.getString("SLC18");
}

}  // namespace

std::string shopNameWarning(xb::Table& slc, const std::string& name) {
  const std::string trimmed = TrimStr(name);
  if (trimmed.empty()) return {};
  CursorKeeper keep(slc);
  ShopFilterKeeper keepFilter(slc);
  if (!slc.setOrder("SLM01")) return {};
  const int width = slc.layout()[size_t(slc.fieldIndex("SLM01"))].width;
  std::string key = trimmed;
  key.resize(size_t(width), ' ');
  if (!slc.seek(key, false).isOk() || !slc.found() || slc.deleted()) return {};
  return cp949::fromUtf8Lossy("이미 존재하는 업체명입니다.\r") +
         shopLines(slc, "업 체 명 : ", "업체주소 : ");
}

std::string shopPhoneWarning(xb::Table& slc, const std::string& telephone) {
  if (RemoveChar(telephone, ' ').size() <= 8) return {};
  CursorKeeper keep(slc);
  ShopFilterKeeper keepFilter(slc);
  slc.setOrder(0);
  const std::string condition = wholeKeyAny(
      {"CID12", "CID27", "CID34", "CID27B", "CID34B", "CID27C", "CID34C"}, DigitsOnly(telephone));
  if (!slc.setFilter(condition).isOk() || !slc.goTop().isOk() || slc.eof()) return {};
  return cp949::fromUtf8Lossy("이미 존재하는 전화번호입니다.\r") +
         shopLines(slc, "업 소 명 : ", "주     소 : ");
}
