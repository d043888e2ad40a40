// Two handles on one NSX file, as two PCs on the office folder: a change
// committed by one moves the update counter, the other's refresh sees it
// and reads the changed pages again instead of its cached ones (bytes and
// decoded nodes alike); the lock byte keeps a reader out while a writer
// holds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <set>

#include "NsxFixtures.h"
#include "StatusAssertions.h"

using namespace nsxtest;
using namespace std::chrono_literals;

namespace {

std::vector<uint32_t> recordsOf(const Tree& tree) {
  std::vector<uint32_t> out;
  Cursor c(&tree);
  for (xb::Status s = c.first(); s && c.valid(); s = c.next()) out.push_back(c.recNo());
  return out;
}

std::string keyOf(uint32_t r) {
  char text[16];
  std::snprintf(text, sizeof text, "K%07u", r);
  return text;
}

TEST(NsxFileTest, AChangeCommittedByOneHandleIsReadByTheOtherAfterItsRefresh) {
  TempDir dir;
  NsxFile a, b;
  XB_ASSERT_OK(NsxFile::create(dir / "T.NSX", {{"K", textTag()}}, &a));
  XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &b));
  {
    Tree ta = treeOf(&a);
    for (uint32_t r = 1; r <= 3; ++r) XB_ASSERT_OK(ta.insert(keyOf(r), r));
    XB_ASSERT_OK(a.commit());
  }
  bool moved = false;
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_TRUE(moved);
  EXPECT_EQ(recordsOf(treeOf(&b)), (std::vector<uint32_t>{1, 2, 3}));  // b's cache now holds the pages

  // Enough rows from a to split the root leaf: pages b has cached change.
  {
    Tree ta = treeOf(&a);
    for (uint32_t r = 4; r <= 400; ++r) XB_ASSERT_OK(ta.insert(keyOf(r), r));
    XB_ASSERT_OK(ta.erase(keyOf(2), 2));
    XB_ASSERT_OK(a.commit());
  }
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_TRUE(moved);
  std::vector<uint32_t> expected{1};
  for (uint32_t r = 3; r <= 400; ++r) expected.push_back(r);
  EXPECT_EQ(recordsOf(treeOf(&b)), expected);

  // Nothing committed since: the refresh keeps what it has.
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_FALSE(moved);
  EXPECT_EQ(pageProblems(b, dir / "T.NSX"), "");
}

TEST(NsxFileTest, TheLockByteKeepsReadersAndWritersApart) {
  TempDir dir;
  NsxFile a, b;
  XB_ASSERT_OK(NsxFile::create(dir / "T.NSX", {{"K", textTag()}}, &a));
  XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &b));
  XB_ASSERT_OK(a.lock(true, 0ms));
  EXPECT_EQ(b.lock(false, 0ms).code(), xb::StatusCode::LockBusy);
  a.unlock();
  XB_ASSERT_OK(b.lock(false, 0ms));
  XB_ASSERT_OK(a.lock(false, 0ms));  // readers share
  b.unlock();
  a.unlock();
  XB_EXPECT_OK(b.lock(true, 0ms));
}

TEST(NsxFileTest, AReaderKeepingItsPagesAnswersAsAFreshBuildThroughRandomChanges) {
  // One handle builds the tag, then inserts and erases at random, a few
  // entries a change; after each change the other, which keeps the pages
  // it read and their nodes from change to change, and the run of pages
  // its last walk or count read ahead, counts a random range, now and then
  // walks the tag both ways, and seeks random keys: every answer is the
  // reference's; so is the writer's walk over the nodes it kept of the
  // leaves it wrote. At the end its tag holds what a tag built fresh from
  // the reference holds.
  TempDir dir;
  NsxFile a, b;
  XB_ASSERT_OK(NsxFile::create(dir / "T.NSX", {{"K", textTag()}}, &a));
  XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &b));
  std::mt19937 gen(17);
  std::set<std::pair<std::string, uint32_t>> reference;
  const auto poolKey = [&gen] { return keyOf(gen() % 900); };
  // The tag starts built whole, its leaves side by side as a build lays
  // them out, so that the reader's passes read them ahead in runs.
  {
    for (uint32_t r = 1; r <= 1500; ++r) reference.insert({poolKey(), r});
    std::vector<Entry> sorted;
    for (const auto& [key, recNo] : reference) sorted.push_back({key, recNo});
    Tree ta = treeOf(&a);
    XB_ASSERT_OK(ta.build(sorted));
    XB_ASSERT_OK(a.commit());
  }
  for (int change = 0; change < 300; ++change) {
    XB_ASSERT_OK(a.beginChange(10s));
    Tree ta = treeOf(&a);
    for (unsigned op = 0, ops = 1 + gen() % 12; op < ops; ++op) {
      if (reference.empty() || gen() % 3 != 0) {
        const std::pair<std::string, uint32_t> e{poolKey(), 1 + gen() % 5000};
        XB_ASSERT_OK(ta.insert(e.first, e.second));
        reference.insert(e);
      } else {
        auto it = std::next(reference.begin(), long(gen() % reference.size()));
        XB_ASSERT_OK(ta.erase(it->first, it->second));
        reference.erase(it);
      }
    }
    XB_ASSERT_OK(a.endChange());

    XB_ASSERT_OK(b.beginRead(10s));
    Tree tb = treeOf(&b);
    Cursor c(&tb);
    const std::string low = poolKey(), high = poolKey();
    uint64_t counted = 0;
    XB_ASSERT_OK(tb.countRange(low, high, &counted));
    const auto from = reference.lower_bound({low, 0});
    const auto to = reference.lower_bound({high, UINT32_MAX});
    ASSERT_EQ(counted, low <= high ? uint64_t(std::distance(from, to)) : 0u) << "change " << change;
    if (change % 5 == 0) {
      const std::vector<std::pair<std::string, uint32_t>> want(reference.begin(), reference.end());
      ASSERT_EQ(entriesOf(tb), want) << "change " << change;
      std::vector<std::pair<std::string, uint32_t>> backward;
      for (xb::Status s = c.last(); s && c.valid(); s = c.prev())
        backward.push_back({std::string(c.key()), c.recNo()});
      ASSERT_EQ(backward, std::vector(want.rbegin(), want.rend())) << "change " << change;
    }
    for (int seek = 0; seek < 8; ++seek) {
      const std::string key = poolKey();
      XB_ASSERT_OK(c.seekPrefix(key));
      const auto want = reference.lower_bound({key, 0});
      ASSERT_EQ(c.valid(), want != reference.end()) << "change " << change << ", " << key;
      if (c.valid()) {
        ASSERT_EQ(std::string(c.key()), want->first) << "change " << change;
        ASSERT_EQ(c.recNo(), want->second) << "change " << change;
      }
    }
    b.endRead();
    // The writer, which keeps the nodes of the leaves it wrote, walks its
    // tag as the reference holds it.
    if (change % 5 == 0) {
      XB_ASSERT_OK(a.beginRead(10s));
      const std::vector<std::pair<std::string, uint32_t>> want(reference.begin(), reference.end());
      ASSERT_EQ(entriesOf(treeOf(&a)), want) << "change " << change;
      a.endRead();
    }
  }

  NsxFile fresh;
  XB_ASSERT_OK(NsxFile::create(dir / "F.NSX", {{"K", textTag()}}, &fresh));
  std::vector<Entry> sorted;
  for (const auto& [key, recNo] : reference) sorted.push_back({key, recNo});
  Tree built = treeOf(&fresh);
  XB_ASSERT_OK(built.build(sorted));
  XB_ASSERT_OK(fresh.commit());
  XB_ASSERT_OK(b.beginRead(10s));
  EXPECT_EQ(entriesOf(treeOf(&b)), entriesOf(treeOf(&fresh)));
  EXPECT_GT(reference.size(), 500u);  // leaves split, branches above them
  b.endRead();
  EXPECT_EQ(pageProblems(b, dir / "T.NSX"), "");
}

}  // namespace
