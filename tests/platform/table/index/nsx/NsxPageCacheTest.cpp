// The page cache's replacement: a full cache keeps the pages read again
// (a tree's upper levels) and the page it was just given (the leaf a walk
// or a count is on), and never holds more than its capacity; the run a
// pass read ahead is served beside the kept pages, never as a stale page.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "platform/table/index/nsx/NsxPageCache.h"

using xb::nsx::KeyFormat;
using xb::nsx::kPageSize;
using xb::nsx::Node;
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

TEST(NsxPageCache, APageFoundIsAlwaysTheOneLastKeptWhateverTheOrderOfCalls) {
  // Random keeps, finds, drops and clears against what was last kept: a
  // page found holds its last bytes, a dropped or cleared one is not found
  // until kept again, a page just kept is found, and the size counts the
  // pages found. Addresses as the file has them (page offsets) and small
  // ones, both crowding the lookup table.
  for (size_t capacity : {1u, 3u, 17u, 64u}) {
    std::mt19937 gen{uint32_t(capacity)};
    PageCache c(capacity);
    std::map<uint32_t, uint32_t> last;  // address -> version kept
    std::vector<uint32_t> addresses;
    for (uint32_t i = 1; i <= 3 * capacity + 2; ++i) addresses.push_back(i % 2 ? i : i * 1024);
    uint32_t version = 0;
    for (int step = 0; step < 20000; ++step) {
      const uint32_t a = addresses[gen() % addresses.size()];
      const unsigned op = gen() % 100;
      if (op < 45) {
        Page p = pageOf(a);
        ++version;
        std::memcpy(p.data() + 8, &version, sizeof version);
        c.keep(a, p.data());
        last[a] = version;
        ASSERT_TRUE(c.contains(a)) << capacity << " step " << step;
      } else if (op < 90) {
        const char* bytes = c.find(a);
        ASSERT_EQ(bytes != nullptr, c.contains(a));
        if (bytes) {
          ASSERT_TRUE(last.count(a)) << capacity << " step " << step;
          uint32_t kept = 0;
          std::memcpy(&kept, bytes + 8, sizeof kept);
          ASSERT_EQ(kept, last[a]) << capacity << " step " << step;
        }
      } else if (op < 99) {
        c.drop(a);
        last.erase(a);
        ASSERT_FALSE(c.contains(a));
      } else {
        c.clear();
        last.clear();
      }
      size_t found = 0;
      for (const auto& [address, v] : last) found += c.contains(address) ? 1 : 0;
      ASSERT_EQ(c.size(), found) << capacity << " step " << step;
      ASSERT_LE(c.size(), capacity);
    }
  }
}

// Pages 10, 11 and 12 read ahead as a run, each as pageOf() its address.
void readRun(PageCache& c) {
  const uint32_t addresses[] = {10, 11, 12};
  char* run = c.newRun();
  for (size_t i = 0; i < 3; ++i)
    std::memcpy(run + i * kPageSize, pageOf(addresses[i]).data(), kPageSize);
  c.runHolds(addresses, 3);
}

TEST(NsxPageCache, ARunsPagesAreServedUntilKeptDroppedClearedOrReadOver) {
  // What happens after pages 10 to 12 were read as a run beside kept page
  // 1, and what page 11 then reads (null: not held).
  struct Case {
    const char* what;
    void (*after)(PageCache&);
    uint32_t reads;  // the address pageOf() made its bytes from; 0: not held
  };
  const Case cases[] = {
      {"nothing", [](PageCache&) {}, 11},
      {"the cache filled with other pages",
       [](PageCache& c) {
         for (uint32_t a = 20; a < 40; ++a) keep(c, a);
       },
       11},
      {"kept anew", [](PageCache& c) { c.keep(11, pageOf(99).data()); }, 99},
      {"kept anew, then the cache filled",
       [](PageCache& c) {
         c.keep(11, pageOf(99).data());
         for (uint32_t a = 20; a < 40; ++a) keep(c, a);
       },
       0},
      {"dropped", [](PageCache& c) { c.drop(11); }, 0},
      {"cleared", [](PageCache& c) { c.clear(); }, 0},
      {"another run read",
       [](PageCache& c) {
         const uint32_t other = 13;
         std::memcpy(c.newRun(), pageOf(other).data(), kPageSize);
         c.runHolds(&other, 1);
       },
       0},
  };
  for (const Case& k : cases) {
    PageCache c(4);
    keep(c, 1);
    readRun(c);
    ASSERT_TRUE(holds(c, 10)) << k.what;
    EXPECT_EQ(c.size(), 1u) << k.what;  // a run's pages are not kept
    k.after(c);
    const char* bytes = c.find(11);
    EXPECT_EQ(c.contains(11), bytes != nullptr) << k.what;
    if (k.reads == 0) {
      EXPECT_EQ(bytes, nullptr) << k.what;
    } else {
      ASSERT_NE(bytes, nullptr) << k.what;
      EXPECT_EQ(std::memcmp(bytes, pageOf(k.reads).data(), kPageSize), 0) << k.what;
    }
    EXPECT_LE(c.size(), 4u) << k.what;
  }
}

// A leaf node standing for the page `address` decoded.
std::shared_ptr<Node> leafOf(uint32_t address) {
  auto n = std::make_shared<Node>();
  n->insert(0, "KEY00000", address);
  return n;
}

TEST(NsxPageCache, ADecodedNodeIsFoundOnlyBesideTheBytesItWasDecodedFrom) {
  const KeyFormat f{8, ' '};
  // What happens to page 1 after its node was kept, and whether the node
  // is still found.
  struct Case {
    const char* what;
    void (*after)(PageCache&);
    bool found;
  };
  const Case cases[] = {
      {"nothing", [](PageCache&) {}, true},
      {"another page kept", [](PageCache& c) { keep(c, 2); }, true},
      {"its bytes kept anew", [](PageCache& c) { keep(c, 1); }, false},
      {"dropped", [](PageCache& c) { c.drop(1); }, false},
      {"dropped and kept again", [](PageCache& c) {
         c.drop(1);
         keep(c, 1);
       }, false},
      {"cleared", [](PageCache& c) { c.clear(); }, false},
      {"cleared and kept again", [](PageCache& c) {
         c.clear();
         keep(c, 1);
       }, false},
      {"pushed out and kept again",
       [](PageCache& c) {
         for (uint32_t a = 10; a < 20; ++a) keep(c, a);
         keep(c, 1);
       },
       false},
  };
  for (const Case& k : cases) {
    PageCache c(4, 1 << 20);
    keep(c, 1);
    c.keepDecoded(1, f, "PREV0000", leafOf(1));
    ASSERT_NE(c.decoded(1, f, "PREV0000"), nullptr) << k.what;
    k.after(c);
    EXPECT_EQ(c.decoded(1, f, "PREV0000") != nullptr, k.found) << k.what;
    // Decoded in another format or against another key, it is not this node.
    EXPECT_EQ(c.decoded(1, f, "OTHER000"), nullptr) << k.what;
    EXPECT_EQ(c.decoded(1, KeyFormat{8, '\0'}, "PREV0000"), nullptr) << k.what;
    if (!k.found) {
      EXPECT_EQ(c.decodedBytes(), 0u) << k.what;
    }
  }
}

TEST(NsxPageCache, DecodedNodesKeepWithinTheirBudgetAndOnlyBesideKeptPages) {
  const KeyFormat f{8, ' '};
  PageCache c(64, 3000);
  c.keepDecoded(5, f, "", leafOf(5));  // page 5 not kept: nothing to keep beside
  EXPECT_EQ(c.decoded(5, f, ""), nullptr);
  size_t kept = 0;
  for (uint32_t a = 1; a <= 64; ++a) {
    keep(c, a);
    c.keepDecoded(a, f, "", leafOf(a));
    kept += c.decoded(a, f, "") != nullptr;
    EXPECT_LE(c.decodedBytes(), 3000u);
  }
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 64u);
  // A node handed out stays whole after its page went.
  std::shared_ptr<const Node> held = c.decoded(1, f, "");
  ASSERT_NE(held, nullptr);
  c.clear();
  EXPECT_EQ(held->recs[0], 1u);
  EXPECT_EQ(c.decodedBytes(), 0u);
}

}  // namespace
