// The quick search's items on a small folder: what each finds, a name
// holding a quote, and member and address keys stored in small letters.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/card/CustomerSearch.h"

using namespace cardtest;

namespace {

struct SearchFolder : CardFolder {
  SearchFolder() {
    addRow(tables.drm, {{"SLM05", key(1)},
                        {"SLM01", cp("김철수")},
                        {"SLM02", cp("12가3456")},
                        {"SLM03", "3456"},
                        {"SLM12", "010-1234-5678"},
                        {"CID12", "01012345678"},
                        {"SLM12N", "5678"},
                        {"SLM56", cp("역앞출구")},
                        {"SLM66", cp("서울성북구똠동") + "12ABC"},
                        {"DRM05", "ab12"}});
    addRow(tables.drm, {{"SLM05", key(2)},
                        {"SLM01", cp("김\"영\"")},
                        {"SLM27", "031-555-1234"},
                        {"CID27", "0315551234"},
                        {"SLM27N", "1234"},
                        {"SLM66", "xyz"}});
    addRow(tables.drm, {{"SLM05", key(3)}, {"SLM01", "1234"}, {"DRM05", "AB99"}});
  }
  std::vector<uint32_t> hits(int item, const std::string& typed) {
    SearchHits h;
    const xb::Status s = runQuickSearch(tables.drm, item, typed, &h);
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    if (h.listed) return h.records;
    std::vector<uint32_t> out;
    for (xb::Status st = tables.drm.goTop(); st && !tables.drm.eof(); st = tables.drm.skip(1))
      out.push_back(tables.drm.recNo());
    EXPECT_EQ(out.size(), h.count);
    return out;
  }
};

TEST(CustomerSearch, EachItemFindsWhatItLooksFor) {
  SearchFolder f;
  const struct {
    int item;
    std::string typed;
    std::vector<uint32_t> expected;
  } cases[] = {
      {0, "1234", {2, 3}},        // last four of the telephone, or a name
      {0, "5678", {1}},           // last four of the mobile
      {0, "3456", {1}},           // last four of the vehicle
      {0, cp("김"), {1, 2}},      // a name's beginning
      {0, "010-1234-5678", {1}},  // a whole number
      {0, "0315551234", {2}},
      {0, "031555", {2}},      // six digits or more: the digit keys, as a prefix
      {0, cp("김\"영"), {2}},  // a quote is text
      {0, "\" .or. .t. .or. \"", {}},
      {1, cp("앞출"), {1}},
      {2, cp("성북 구"), {1}},  // blanks dropped
      {2, "XY", {2}},           // stored in small letters
      {2, cp("똠"), {1}},       // the trail byte "c" is not a capital
      {3, "AB", {1, 3}},        // members stored as typed
      {3, "ab1", {1}},
      {0, "   ", {1, 2, 3}},  // a blank text lists everyone
  };
  for (const auto& c : cases) EXPECT_EQ(f.hits(c.item, c.typed), c.expected) << c.typed;
}

TEST(CustomerSearch, CustomerNumberItem) {
  SearchFolder f;
  EXPECT_EQ(findCustomerNumber(f.tables.drm, "2"), 2u);
  EXPECT_EQ(f.tables.drm.recNo(), 2u);
  EXPECT_EQ(findCustomerNumber(f.tables.drm, "99"), 0u);
  EXPECT_EQ(findCustomerNumber(f.tables.drm, ""), 0u);
}

}  // namespace
