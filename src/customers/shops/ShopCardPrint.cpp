// The partner-shop card print's page.
#include "customers/shops/ShopCardPrint.h"

#include "common/xModuleText.h"
#include "customers/card/MemoLines.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"

namespace {

// Builds the printed page as pairs of row number and text from template lines and the current shop
// row. Each field listed here fills the placeholder made of a dot and its name, so a template may
// use just these names in the body. The body has a fixed height, while the memo block pushes the
// closing lines down.
const char* const kShopCardFields[] = {
    "SLM05", "SLM07", "SLM01", "SLC08", "SLC06", "SLC18", "SLC19", "SLC09",
    "SLC12", "SLC11", "SLC13", "SLC14", "SLC15", "SLM21", "SLM22", "SLM23",
    "SLM27", "SLM28", "SLM31", "SLM32", "SLM33", "SLM34", "SLM35", "SLM04",
    "SLC41", "SLC42", "SLC43", "SLC44", "SLC16", "SLC17", "SLM12", "SLM13"};

}  // namespace

std::vector<std::pair<int, std::string>> shopCardPage(const std::vector<std::string>& lines,
                                                      const xb::Table& slc) {
  auto line = [&](int i) { return i < int(lines.size()) ? lines[size_t(i)] : std::string(); };
  std::vector<TemplateValue> values;
  for (const char* field : kShopCardFields) {
    // The number is stored right-aligned, so it alone is trimmed: "       123" prints as "123".
    const std::string value = slc.getString(field);
    values.push_back(
        {std::string(".") + field, std::string_view(field) == "SLM05" ? TrimStr(value) : value});
  }
  std::vector<std::pair<int, std::string>> page;
  for (int i = 0; i <= 30; ++i) page.push_back({i + 1, FillTemplateLine(line(i), values)});
  int row = 31;
  const std::string memo = slc.getMemo("SLM88");
  if (!TrimStr(memo).empty()) {
    page.push_back({++row, line(32)});
    for (const std::string& m : memoLines(memo))
      page.push_back(
          {++row, FillTemplateLine(line(33), {{".MEMO", LeftBytesMbcs(m, kShopCardMemoWidth)}})});
  }
  // A memo of two lines takes rows 32 to 34 with its heading, which puts the closing lines on 35
  // and 36; without a memo they stand on 32 and 33.
  page.push_back({++row, line(34)});
  page.push_back({++row, line(35)});
  return page;
}
