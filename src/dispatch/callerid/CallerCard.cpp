// Caller information cards.
#include "dispatch/callerid/CallerCard.h"

#include <initializer_list>
#include <string_view>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Fills each "%s" of a UTF-8 format, in order, with CP949 values.
std::string fill(std::string_view format, std::initializer_list<std::string> values) {
  // Builds caller texts from the current row of a table by putting its fields into fixed layouts.
  // The layouts are UTF-8 and are converted first; the field values go in as they are, so they
  // must already be CP949. Values are matched to the placeholders by position alone.
  std::string bytes = cp949::fromUtf8Lossy(format);
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Testing single bytes is sound because '%' is never the second byte of a CP949 character.
    // Inserted values are not scanned again, so a "%s" within a name stays as text; a placeholder
    // without a value stays too.
    if (bytes[i] == '%' && i + 1 < bytes.size() && bytes[i + 1] == 's' && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out.push_back(bytes[i]);
    }
  }
  return out;
}

std::string withoutLeadingBlanks(const std::string& text) {
  // Trailing blanks are kept, "  02 " gives "02 ", and a text of blanks only gives an empty one.
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string grouped(int64_t value) { return AmountFormat("", double(value)); }

}  // namespace

std::string shopCardText(const xb::Table& slc) {
  // Nine placeholders take nine values; a new line in the layout needs its value at the same place
  // in the list.
  return fill(
      "관리번호 : %s\r업 소 명 : %s\r휴 대 폰 : %s\r주 소(1) : %s\r           %s\r"
      "전화번호 : %s\r주 소(2) : %s\r           %s\r전화번호 : %s",
      {TrimStr(slc.getString("SLM05")), slc.getString("SLM01"), slc.getString("SLM12"),
       slc.getString("SLM22"), slc.getString("SLM23"), withoutLeadingBlanks(slc.getString("SLM27")),
       slc.getString("SLM32"), slc.getString("SLM33"),
       withoutLeadingBlanks(slc.getString("SLM34"))});
}

std::string customerCardText(const xb::Table& drm, const CustomerCallStats& stats) {
  return fill(
      "고객성명 : %s\r차량정보 : %s\r휴 대 폰 : %s\r전화번호 : %s\r회원번호 : %s\r"
      "주    소 : %s\r           %s\r도 착 지 : %s %s\r거래횟수 : %s    거래금액 : %s\r"
      "누적포인트 : %s (이용실적)\r\r등록일자 : %s 최종거래 : %s\r기념일자 : %s %s %s",
      {drm.getString("SLM01"), drm.getString("SLM02"), drm.getString("SLM12"),
       withoutLeadingBlanks(drm.getString("SLM27")), drm.getString("DRM05"),
       drm.getTrimmed("SLM22"), drm.getString("SLM23"), drm.getTrimmed("DRD08"),
       drm.getTrimmed("DRM02"), std::to_string(stats.trips), grouped(stats.amount),
       grouped(stats.points), drm.getString("SLM07"), stats.lastTrip, drm.getString("SLM51"),
       drm.getString("SLM52"), drm.getString("SLM53")});
}

std::string customerDepartureText(const xb::Table& drm) {
  // The blank is added even when DRD06 is empty, so the result then starts with it.
  return drm.getTrimmed("DRD06") + " " + TrimStr(drm.getString("DRM01"));
}
