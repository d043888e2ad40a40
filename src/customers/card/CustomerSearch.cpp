// The quick search's items.
#include "customers/card/CustomerSearch.h"

#include <algorithm>

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

constexpr const char* kLive = " .and. !deleted()";

// Adds the rows of tag `tagName` whose `field` begins with `prefix`.
xb::Status walkPrefix(xb::Table& t, const char* tagName, const std::string& prefix,
                      std::vector<uint32_t>* records) {
  if (!t.setOrder(tagName)) return xb::Status::ok();
  if (xb::Status s = t.seek(prefix, true); !s) return s;
  while (!t.eof() && t.getString(tagName).compare(0, prefix.size(), prefix) == 0) {
    records->push_back(t.recNo());
    if (xb::Status s = t.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

// Item 0: a short text is a name, a vehicle text or its last four digits,
// or the last four digits of either telephone; six digits or more are a
// whole telephone number.
xb::Status collectItemOne(xb::Table& drm, const std::string& typed, std::vector<uint32_t>* out) {
  const std::string text = RemoveChar(TrimStr(typed), '-');
  const std::string digits = DigitsOnly(text);
  std::vector<std::pair<const char*, std::string>> walks;
  if (digits.size() < 6) {
    for (const char* tag : {"SLM01", "SLM03", "SLM02", "SLM12N", "SLM27N"})
      walks.push_back({tag, text});
  } else {
    walks = {{"CID12", digits}, {"CID27", digits}};
  }
  for (const auto& [tag, prefix] : walks) {
    if (xb::Status s = walkPrefix(drm, tag, prefix, out); !s) return s;
  }
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
  return xb::Status::ok();
}

}  // namespace

std::string quickSearchFilter(int item, const std::string& typed) {
  const std::string text = TrimStr(typed);
  if (text.empty()) return {};
  switch (item) {
    case 1:
      return xb::quoteLiteral(text) + " $ SLM56" + kLive;
    case 2:
      // Rows the migration copier wrote keep their address key in small
      // letters: compare both sides upper-cased.
      return xb::quoteLiteral(cp949::upperAscii(RemoveChar(text, ' '))) + " $ UPPER(SLM66)" + kLive;
    case 3:
      // Member numbers are stored as typed.
      return "(UPPER(DRM05) = " + xb::quoteLiteral(cp949::upperAscii(text)) + ")" + kLive;
    default:
      return {};
  }
}

xb::Status runQuickSearch(xb::Table& drm, int item, const std::string& typed, SearchHits* hits) {
  *hits = SearchHits();
  if (xb::Status s = drm.setFilter(""); !s) return s;
  drm.setOrder(0);
  if (item == 0 && !TrimStr(typed).empty()) {
    hits->listed = true;
    xb::Status s = collectItemOne(drm, typed, &hits->records);
    drm.setOrder(0);
    hits->count = uint32_t(hits->records.size());
    return s;
  }
  hits->filter = quickSearchFilter(item, typed);
  if (xb::Status s = drm.setFilter(hits->filter); !s) {
    hits->filter.clear();
    return s;
  }
  hits->count = RecordCount(drm, true);
  return drm.goTop();
}

uint32_t findCustomerNumber(xb::Table& drm, const std::string& typed) {
  const std::string number = PadLeft(TrimStr(typed), 10, ' ');
  if (TrimStr(number).empty() || drm.setFilter("").code() != xb::StatusCode::Ok) return 0;
  return SeekRecNo(drm, "SLM05", number, true);
}
