// Address texts and area codes of the postcode directory; see PostcodeDirectory.h.
#include "common/postcode/PostcodeDirectory.h"

#include <utility>
#include <vector>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

PostcodeRow readPostcodeRow(const xb::Table& directory) {
  return {directory.getString("ZIPCODE"),        TrimStr(directory.getString("SIDO")),
          TrimStr(directory.getString("GUGUN")), TrimStr(directory.getString("DONG")),
          TrimStr(directory.getString("BUNJI")), directory.getString("DDD")};
}

// The blank after SIDO is added even when SIDO is empty; an empty GUGUN or DONG adds nothing, so
// "서울" with only the DONG "명동" gives "서울 명동 ".
std::string postcodeAddress(const xb::Table& directory) {
  std::string address = TrimStr(directory.getString("SIDO")) + ' ';
  for (const char* part : {"GUGUN", "DONG"}) {
    const std::string value = TrimStr(directory.getString(part));
    if (!value.empty()) address += value + ' ';
  }
  return address;
}

// Separators stay around empty parts: "A", "", "B", "" gives "A", two blanks, "B" and a blank.
std::string postcodeSearchText(const PostcodeRow& row) {
  return TrimStr(row.sido) + ' ' + TrimStr(row.gugun) + ' ' + TrimStr(row.dong) + ' ' +
         TrimStr(row.bunji);
}

namespace {

struct AreaCode {
  std::string sido;  // CP949, as stored in the four bytes of SIDO
  std::string code;
};

// The provinces as the office's table lists them, tested in this order.
const std::vector<AreaCode>& areaCodes() {
  // Built once, at the first call; the UTF-8 literals are converted so that they compare byte for
  // byte with CP949 fields.
  static const std::vector<AreaCode> codes = [] {
    const std::pair<const char*, const char*> table[] = {
        {"서울", "02 "}, {"경기", "031"}, {"인천", "032"}, {"강원", "033"}, {"충남", "041"},
        {"대전", "042"}, {"충북", "043"}, {"부산", "051"}, {"울산", "052"}, {"대구", "053"},
        {"경남", "055"}, {"전남", "061"}, {"광주", "062"}, {"전북", "063"}, {"제주", "064"}};
    std::vector<AreaCode> out;
    for (const auto& [sido, code] : table) out.push_back({cp949::fromUtf8Lossy(sido), code});
    return out;
  }();
  return codes;
}

}  // namespace

// `sido` is compared exactly as passed, while `gugun` is trimmed here. The table answers first; 경북
// is handled apart because it has two codes, 053 for 경산시 and 054 for the rest.
std::string areaCodeFor(std::string_view sido, std::string_view gugun, std::string_view own) {
  for (const AreaCode& area : areaCodes())
    if (sido == area.sido) return area.code;
  static const std::string gyeongbuk = cp949::fromUtf8Lossy("경북");
  static const std::string gyeongsan = cp949::fromUtf8Lossy("경산시");
  if (sido == gyeongbuk) return TrimStr(gugun) == gyeongsan ? "053" : "054";
  return std::string(own);
}

// In xBase `$` asks whether the left text occurs in the right one, so the literal comes first.
std::string addressFilter(std::string_view text) { return xb::quoteLiteral(text) + " $ ETC"; }
