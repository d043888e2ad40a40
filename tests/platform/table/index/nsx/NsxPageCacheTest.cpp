// The page cache's replacement: a full cache keeps the pages read again
// (a tree's upper levels) and the page it was just given (the leaf a walk
// or a count is on), and never holds more than its capacity.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/table/index/nsx/NsxPageCache.h"

using xb::nsx::kPageSize;
using xb::nsx::Page;
using xb::nsx::PageCache;

namespace {

Page pageOf(uint32_t address) {
  Page p{};
  std::memcpy(p.data(), &address, sizeof address);
  return p;
}

void keep(PageCache& c, uint32_t address) { c.keep(address, pageOf(address).data()); }

bool holds(PageCache& c, uint32_t address) {
  const char* bytes = c.find(address);
  return bytes && std::memcmp(bytes, pageOf(address).data(), kPageSize) == 0;
}

TEST(NsxPageCache, AFullCacheKeepsThePagesReadAgainAndThePageJustKept) {
  PageCache c(4);
  for (uint32_t a = 1; a <= 4; ++a) keep(c, a);
  // The root and a branch, read by every seek.
  ASSERT_TRUE(holds(c, 1));
  ASSERT_TRUE(holds(c, 2));
  // A walk's leaves, one after another, while seeks read the root and the
  // branch: no leaf pushes them out, and the leaf just kept is there for
  // the step that asked for it.
  for (uint32_t leaf = 10; leaf < 30; ++leaf) {
    keep(c, leaf);
    EXPECT_TRUE(c.contains(leaf)) << leaf;
    EXPECT_TRUE(holds(c, 1)) << leaf;
    EXPECT_TRUE(holds(c, 2)) << leaf;
    EXPECT_LE(c.size(), 4u);
  }
}

TEST(NsxPageCache, DroppedAndReplacedPagesNeitherGrowItNorComeBackStale) {
  PageCache c(3);
  for (uint32_t a = 1; a <= 3; ++a) keep(c, a);
  c.drop(2);
  EXPECT_EQ(c.find(2), nullptr);
  // Kept again, then many others: its old slot is reused, never doubled.
  for (uint32_t round = 0; round < 50; ++round) {
    keep(c, 2);
    keep(c, 100 + round);
    EXPECT_LE(c.size(), 3u);
  }
  // A page kept anew reads its new bytes.
  Page changed = pageOf(7);
  c.keep(100 + 49, changed.data());
  ASSERT_NE(c.find(100 + 49), nullptr);
  EXPECT_EQ(std::memcmp(c.find(100 + 49), changed.data(), kPageSize), 0);
  c.clear();
  EXPECT_EQ(c.size(), 0u);
  EXPECT_EQ(c.find(1), nullptr);
  keep(c, 5);
  EXPECT_TRUE(holds(c, 5));
}

}  // namespace
