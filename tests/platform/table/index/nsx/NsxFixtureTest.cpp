// Index files another xBase engine wrote read as that engine reports them:
// every tag walks in its order with equal record numbers, both ways, and a
// seek of every entry finds it.
#include <gtest/gtest.h>

#include <algorithm>

#include "NsxFixtures.h"
#include "StatusAssertions.h"

using namespace nsxtest;

namespace {

struct FixtureCase {
  const char* index;
  const char* report;  // the other engine's key dump
};

const FixtureCase kFixtures[] = {
    {"small.nsx", "small.hb.txt"},       // root leaves, RLE runs, 0xFF bytes
    {"types.nsx", "types.hb.txt"},       // numeric, date, logical, descending, unique, FOR
    {"large.nsx", "large.hb.txt"},       // page-number addresses, timestamp keys
    {"big.nsx.gz", "big.hb.txt.gz"},     // two levels
    {"upd.nsx.gz", "upd.hb.txt.gz"},     // updated in place: three levels, free pages
    {"pw.nsx.gz", "pw.hb.txt.gz"},       // written from the layout by another writer
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.index; }

class NsxFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(NsxFixtureTest, EveryTagWalksAsTheOtherEngineReportsIt) {
  TempDir dir;
  NsxFile file;
  XB_ASSERT_OK(NsxFile::open(copyFixture(dir, GetParam().index), &file));
  EXPECT_EQ(dumpTags(file), fixtureBytes(GetParam().report));
}

TEST_P(NsxFixtureTest, EveryPageBelongsToExactlyOnePlace) {
  TempDir dir;
  const fs::path path = copyFixture(dir, GetParam().index);
  NsxFile file;
  XB_ASSERT_OK(NsxFile::open(path, &file));
  EXPECT_EQ(pageProblems(file, path), "");
}

TEST_P(NsxFixtureTest, BackwardWalksAndSeeksAgreeWithTheForwardWalk) {
  TempDir dir;
  NsxFile file;
  XB_ASSERT_OK(NsxFile::open(copyFixture(dir, GetParam().index), &file));
  for (size_t i = 0; i < file.header().tags.size(); ++i) {
    TagHeader h;
    uint32_t at = 0;
    XB_ASSERT_OK(file.tag(i, &h, &at));
    Tree tree(&file, at, h);
    Cursor c(&tree);
    std::vector<Entry> forward;
    xb::Status s = c.first();
    for (; s && c.valid(); s = c.next()) forward.push_back({std::string(c.key()), c.recNo()});
    XB_ASSERT_OK(s);
    std::vector<Entry> backward;
    for (s = c.last(); s && c.valid(); s = c.prev()) backward.push_back({std::string(c.key()), c.recNo()});
    XB_ASSERT_OK(s);
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward.size(), forward.size()) << file.header().tags[i].name;
    for (size_t k = 0; k < forward.size(); ++k) {
      ASSERT_EQ(backward[k].key, forward[k].key);
      ASSERT_EQ(backward[k].recNo, forward[k].recNo);
      XB_ASSERT_OK(c.seek(forward[k].key, forward[k].recNo));
      ASSERT_TRUE(c.valid());
      ASSERT_EQ(c.recNo(), forward[k].recNo) << file.header().tags[i].name << " entry " << k;
      // Without a record number a seek lands on the key's first entry.
      const bool firstOfKey = k == 0 || forward[k - 1].key != forward[k].key;
      if (firstOfKey) {
        XB_ASSERT_OK(c.seek(forward[k].key));
        ASSERT_TRUE(c.valid());
        ASSERT_EQ(c.recNo(), forward[k].recNo);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OtherEngine, NsxFixtureTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                           std::string name = info.param.index;
                           return name.substr(0, name.find('.'));
                         });

TEST(NsxFixtureTest, SeventyThousandRowsWithThreeByteRecordNumbersAllWalkInOrder) {
  TempDir dir;
  const fs::path path = copyFixture(dir, "rec70k.nsx.gz");
  NsxFile file;
  XB_ASSERT_OK(NsxFile::open(path, &file));
  EXPECT_EQ(pageProblems(file, path), "");
  TagHeader h;
  uint32_t at = 0;
  XB_ASSERT_OK(file.tag(0, &h, &at));
  Tree tree(&file, at, h);
  Cursor c(&tree);
  // The tag covers every row once: each record number 1..70000 appears.
  std::vector<char> seen(70001, 0);
  size_t count = 0;
  xb::Status s = c.first();
  for (; s && c.valid(); s = c.next()) {
    ASSERT_LE(c.recNo(), 70000u);
    ASSERT_EQ(seen[c.recNo()]++, 0) << c.recNo();
    ++count;
  }
  XB_ASSERT_OK(s);
  EXPECT_EQ(count, 70000u);
}

}  // namespace
