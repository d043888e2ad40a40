// Rows of the messenger's spreadsheet.
#include "sms/MessengerExport.h"

#include <unordered_set>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "sms/SmsMemoFile.h"

namespace sms {

// Prepares the text and rows for the messenger's spreadsheet. messengerRows() walks the table
// once, using the digits of each telephone number as the key that separates new recipients from
// repeated ones, and duplicatesNotice() words the message about the latter. messengerRows() does
// not shorten the message itself.
std::string messengerText(std::string_view message) {
  return LeftBytesMbcs(removeCrLf(message), 80);
}

MessengerRows messengerRows(xb::Table& table, std::string_view nameField,
                            std::string_view phoneField, std::string_view callbackDigits,
                            std::string_view message) {
  MessengerRows out;
  std::vector<std::string> heading;
  for (const char* caption :
       {"대그룹", "소그룹", " 이   름", " 회신 번호", " 휴대폰 번호", " 메 세 지", "전송결과"})
    heading.push_back(cp949::fromUtf8Lossy(caption));
  out.rows.push_back(std::move(heading));
  const uint32_t kept = table.recNo();
  std::unordered_set<std::string> seen;
  for (xb::Status s = table.goTop(); s.isOk() && !table.eof(); s = table.skip(1)) {
    // Comparing digits alone makes differently typed numbers equal: "02-123" and "02123" both give
    // "02123", so the second is listed as a duplicate.
    std::string digits = DigitsOnly(table.getString(phoneField));
    if (digits.size() <= 3) continue;
    if (!seen.insert(digits).second) {
      out.duplicates.push_back(std::move(digits));
      continue;
    }
    const std::string name = table.getTrimmed(nameField);
    // Seven cells in the order of the heading; the two groups and the result stay empty.
    out.rows.push_back({"", "", name, std::string(callbackDigits), digits,
                        ReplaceAll(message, ".NAME.", name), ""});
  }
  // The opener's record comes back; one gone meanwhile leaves the cursor
  // where the walk ended.
  if (kept >= 1 && kept <= table.recCount()) (void)table.goTo(kept);
  return out;
}

QString duplicatesNotice(size_t count, const std::filesystem::path& file) {
  return QStringLiteral(
             "확인 : 중복된 전화번호가 %1건입니다.\r         중복된 전화번호는 첫번째 자료만 "
             "처리됩니다. 확인요망\r\r중복전화번호 자료 : %2")
      .arg(count)
      .arg(QString::fromStdString(file.string()));
}

}  // namespace sms
