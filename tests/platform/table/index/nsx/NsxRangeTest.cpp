// Prefix seeks and range counts against a sorted reference: random tags of
// several key shapes, grown entry by entry (with erases between) or written
// whole in the bulk layout, fixed seeds. Bounds are cut from the tags' own
// keys or made up, shorter than the key, longer than it, empty, beyond both
// ends, crossed; keys repeat, so a bound often falls among duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "NsxFixtures.h"
#include "StatusAssertions.h"
#include "platform/table/index/nsx/NsxBuild.h"

using namespace nsxtest;

// Named: test files are compiled together.
namespace nsxrange {

using Reference = std::vector<std::pair<std::string, uint32_t>>;

struct Shape {
  const char* what;
  KeyType type;
  int length;
  size_t entries;
};

const Shape kShapes[] = {
    {"short text, three levels", KeyType::Character, 4, 30000},
    {"date-like text", KeyType::Character, 10, 6000},
    {"number", KeyType::Numeric, 8, 3000},
    {"longest text, deep", KeyType::Character, 250, 600},
    {"one entry", KeyType::Character, 6, 1},
    {"empty", KeyType::Character, 6, 0},
};

TagHeader headerOf(const Shape& shape) {
  TagHeader h;
  h.type = shape.type;
  h.keyLength = shape.length;
  h.key = "K";
  return h;
}

class RangeCase {
 public:
  RangeCase(const Shape& shape, unsigned seed) : shape_(shape), rng_(seed) {
    const size_t n = shape.entries;
    while (ref_.size() < n) ref_.push_back({randomKey(), 1 + uint32_t(rng_() % 90000)});
    std::sort(ref_.begin(), ref_.end());
    ref_.erase(std::unique(ref_.begin(), ref_.end()), ref_.end());
  }

  const Reference& reference() const { return ref_; }

  // Keys from a few letters: long runs of equal keys and shared prefixes.
  std::string randomKey() {
    const char pad = padByte(shape_.type);
    std::string k(size_t(shape_.length), pad);
    const size_t used = 1 + rng_() % std::min<size_t>(k.size(), 5);
    for (size_t i = 0; i < used; ++i) k[i] = "ABC\xFF"[rng_() % 4];
    return k;
  }

  // A bound: a cut of a key of the tag (its last byte sometimes moved by
  // one), a made-up one, one longer than the key, or empty.
  std::string randomBound() {
    const unsigned roll = unsigned(rng_() % 10);
    if (roll == 0) return std::string();
    std::string b = roll < 7 && !ref_.empty() ? ref_[rng_() % ref_.size()].first : randomKey();
    if (roll == 9) return b + std::string(1 + rng_() % 3, 'Z');
    b.resize(1 + rng_() % b.size());
    if (rng_() % 3 == 0) b.back() = char(b.back() + (rng_() % 2 ? 1 : -1));
    return b;
  }

  std::mt19937& rng() { return rng_; }

 private:
  Shape shape_;
  std::mt19937 rng_;
  Reference ref_;
};

int comparePrefix(const std::string& key, const std::string& bound) {
  const size_t n = std::min(key.size(), bound.size());
  return key.compare(0, n, bound, 0, n);
}

uint64_t referenceCount(const Reference& ref, const std::string& low, const std::string& high) {
  return uint64_t(std::count_if(ref.begin(), ref.end(), [&](const auto& e) {
    return comparePrefix(e.first, low) >= 0 && comparePrefix(e.first, high) <= 0;
  }));
}

// Every bound the checks use at least once: both ends of the tag and past
// them, then random ones.
void checkSeeksAndCounts(const Tree& tree, RangeCase* rc, const std::string& where) {
  const Reference& ref = rc->reference();
  std::vector<std::string> bounds{"", std::string(1, '\0'), "\xFF\xFF\xFF"};
  if (!ref.empty()) {
    bounds.push_back(ref.front().first);
    bounds.push_back(ref.back().first);
    bounds.push_back(ref.back().first.substr(0, 1));
  }
  for (int i = 0; i < 300; ++i) bounds.push_back(rc->randomBound());
  Cursor c(&tree);
  for (size_t i = 0; i < bounds.size(); ++i) {
    const std::string& p = bounds[i];
    for (bool after : {false, true}) {
      SCOPED_TRACE(where + ", prefix '" + p + "'" + (after ? " after" : ""));
      XB_ASSERT_OK(c.seekPrefix(p, after));
      auto expected = std::find_if(ref.begin(), ref.end(), [&](const auto& e) {
        const int cmp = comparePrefix(e.first, p);
        return after ? cmp > 0 : cmp >= 0;
      });
      ASSERT_EQ(c.valid(), expected != ref.end());
      if (c.valid()) {
        ASSERT_EQ(c.key(), expected->first);
        ASSERT_EQ(c.recNo(), expected->second);
      }
    }
    const std::string& high = bounds[(i * 7 + 3) % bounds.size()];
    SCOPED_TRACE(where + ", range '" + p + "' to '" + high + "'");
    uint64_t count = 0;
    XB_ASSERT_OK(tree.countRange(p, high, &count));
    ASSERT_EQ(count, referenceCount(ref, p, high));
  }
}

TEST(NsxRangeTest, PrefixSeeksAndRangeCountsAgreeWithASortedReference) {
  for (const Shape& shape : kShapes) {
    for (unsigned seed : {1u, 2u}) {
      const std::string where = std::string(shape.what) + ", seed " + std::to_string(seed);
      TempDir dir;
      RangeCase rc(shape, seed);
      std::vector<Entry> entries;
      SortedKeys sorted;
      sorted.width = shape.length;
      for (const auto& [k, r] : rc.reference()) {
        entries.push_back({k, r});
        sorted.keys.insert(sorted.keys.end(), k.begin(), k.end());
        sorted.recNos.push_back(r);
      }

      // Grown entry by entry in random order, with strays put in and taken
      // out again: the layout of inserts, splits and merges.
      NsxFile grown;
      XB_ASSERT_OK(NsxFile::create(dir / "G.NSX", {{"K", headerOf(shape)}}, &grown));
      TagHeader h;
      uint32_t at = 0;
      XB_ASSERT_OK(grown.tag(0, &h, &at));
      Tree tree(&grown, at, h);
      std::vector<Entry> shuffled = entries;
      std::shuffle(shuffled.begin(), shuffled.end(), rc.rng());
      for (size_t i = 0; i < shuffled.size(); ++i) {
        XB_ASSERT_OK(tree.insert(shuffled[i].key, shuffled[i].recNo));
        if (i % 3 == 0) {
          const std::string stray = rc.randomKey();
          XB_ASSERT_OK(tree.insert(stray, 100000 + uint32_t(i)));
          XB_ASSERT_OK(tree.erase(stray, 100000 + uint32_t(i)));
        }
      }
      XB_ASSERT_OK(grown.commit());
      ASSERT_NO_FATAL_FAILURE(checkSeeksAndCounts(tree, &rc, where + ", grown"));

      // The same entries written whole.
      XB_ASSERT_OK(writeIndexFile(dir / "B.NSX", {{"K", headerOf(shape)}}, {&sorted}, 90000, 2));
      NsxFile built;
      XB_ASSERT_OK(NsxFile::open(dir / "B.NSX", &built));
      XB_ASSERT_OK(built.tag(0, &h, &at));
      Tree bulk(&built, at, h);
      ASSERT_NO_FATAL_FAILURE(checkSeeksAndCounts(bulk, &rc, where + ", written whole"));
    }
  }
}

}  // namespace nsxrange
