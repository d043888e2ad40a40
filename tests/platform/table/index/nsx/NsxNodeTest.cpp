// A leaf page given one more entry where its bytes lie: the page is byte
// for byte the one encoding the whole leaf anew writes, wherever the entry
// goes (first against the key before the page, among equal keys, last);
// a leaf grown too full gives each half of a split the page encoding that
// half writes; an entry that widens the record numbers is refused.
#include <gtest/gtest.h>

#include <random>

#include "NsxFixtures.h"
#include "platform/table/index/nsx/NsxLeafCodec.h"
#include "platform/table/index/nsx/NsxNode.h"

using namespace xb::nsx;

namespace {

struct LeafShape {
  const char* what;
  KeyFormat format;
  uint32_t mostRecNo;  // record numbers drawn below it
};

const LeafShape kLeafShapes[] = {
    {"short text", {4, ' '}, 60000},
    {"date and time", {15, ' '}, 1000000},
    {"number", {8, '\0'}, 20000000},
    {"long text, wide record numbers", {60, ' '}, 0xFFFFFFFFu},
};

TEST(NsxNodeTest, AnEntryPutIntoALeafPageGivesThePageTheWholeLeafEncodes) {
  int placed = 0, split = 0, widened = 0;
  for (const LeafShape& shape : kLeafShapes) {
    SCOPED_TRACE(shape.what);
    const KeyFormat f = shape.format;
    std::mt19937 rng(7);
    // Few distinct bytes: shared prefixes, runs, pad tails and equal keys.
    const std::string alphabet = std::string("AB") + f.pad + '\xFF';
    auto randomKey = [&] { return nsxtest::randomKey(rng, f, alphabet); };
    for (int round = 0; round < 400; ++round) {
      std::vector<std::pair<std::string, uint32_t>> entries(rng() % 300);
      for (auto& e : entries) e = {randomKey(), uint32_t(rng() % shape.mostRecNo)};
      const std::string prev = rng() % 3 == 0 ? std::string() : randomKey();
      std::sort(entries.begin(), entries.end());
      // As many as one page holds: many leaves are full.
      Node leaf;
      Page page;
      for (const auto& [key, recNo] : entries) leaf.insert(leaf.count(), key, recNo);
      while (!encodeNode(leaf, f, page.data(), prev)) leaf.erase(leaf.count() - 1);
      entries.resize(leaf.count());
      Node decoded;
      ASSERT_TRUE(decodeNode(page.data(), f, prev, &decoded).isOk());

      const std::string key = rng() % 4 == 0 && leaf.count() > 0
                                  ? std::string(leaf.key(rng() % leaf.count()))
                                  : randomKey();
      const uint32_t recNo = uint32_t(rng() % shape.mostRecNo);
      const size_t at = size_t(std::lower_bound(entries.begin(), entries.end(), std::make_pair(key, recNo)) -
                               entries.begin());
      Node grown = decoded;
      grown.insert(at, key, recNo);
      Page whole;
      const bool wholeFits = encodeNode(grown, f, whole.data(), prev);

      LeafBytes grownBytes;
      if (!leafBytesWith(decoded, at, key, recNo, f, prev, page.data(), &grownBytes)) {
        ++widened;
        ASSERT_TRUE(!wholeFits || whole[1] != page[1]) << "round " << round;
        continue;
      }
      ASSERT_EQ(grownBytes.count, grown.count());
      if (grownBytes.end <= kPageSize) {
        ++placed;
        ASSERT_TRUE(wholeFits) << "round " << round;
        Page patched;
        writeLeafPage(grownBytes, kLeafHeader, grownBytes.end, grown.count(), false, patched.data());
        ASSERT_EQ(patched, whole) << "round " << round << ", entry " << at << " of " << leaf.count();
        continue;
      }
      // Too full: split after entry `up`, which goes up to the branch, its
      // halves each written from the bytes where they lie.
      ++split;
      ASSERT_FALSE(wholeFits) << "round " << round;
      std::vector<size_t> starts{kLeafHeader};
      for (size_t j = 0; j < grown.count(); ++j)
        starts.push_back(starts.back() + uint8_t(grownBytes.bytes[starts.back() + size_t(grownBytes.width)]));
      ASSERT_EQ(starts.back(), grownBytes.end);
      const size_t up = 1 + rng() % (grown.count() - 2);
      const struct {
        Node node;
        std::string prev;
        size_t from, to;
      } halves[] = {{grown.slice(0, up), prev, kLeafHeader, starts[up]},
                    {grown.slice(up + 1, grown.count()), std::string(grown.key(up)), starts[up + 1], starts.back()}};
      for (const auto& half : halves) {
        Page encoded, written;
        if (!encodeNode(half.node, f, encoded.data(), half.prev) || encoded[1] != page[1]) continue;
        writeLeafPage(grownBytes, half.from, half.to, half.node.count(), false, written.data());
        ASSERT_EQ(written, encoded) << "round " << round << ", split after " << up;
      }
    }
  }
  // Both outcomes were met.
  EXPECT_GT(placed, 400);
  EXPECT_GT(split, 200);
  EXPECT_GT(widened, 0);
}

}  // namespace
