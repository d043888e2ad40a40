// Whole index files written at once: the other engine's own files come out
// byte for byte from their entries; random tags of every size read back
// equal, every page accounted for, and take changes afterwards; lists that
// do not match their tags are refused before the file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "NsxFixtures.h"
#include "StatusAssertions.h"
#include "platform/table/index/nsx/NsxBuild.h"

using namespace nsxtest;

// Named: test files are compiled together.
namespace nsxbuild {

struct Written {
  std::vector<NewTag> tags;
  std::vector<SortedKeys> lists;

  std::vector<const SortedKeys*> pointers() const {
    std::vector<const SortedKeys*> out;
    for (const SortedKeys& l : lists) out.push_back(&l);
    return out;
  }
};

void add(SortedKeys* list, std::string_view key, uint32_t recNo) {
  list->keys.insert(list->keys.end(), key.begin(), key.end());
  list->recNos.push_back(recNo);
}

// Every tag of an index file with its entries in stored (ascending) order.
Written readBack(NsxFile& file) {
  Written out;
  for (size_t i = 0; i < file.header().tags.size(); ++i) {
    TagHeader h;
    uint32_t at = 0;
    EXPECT_TRUE(file.tag(i, &h, &at).isOk());
    Tree tree(&file, at, h);
    Cursor c(&tree);
    SortedKeys list;
    list.width = h.keyLength;
    xb::Status s = c.first();
    for (; s && c.valid(); s = c.next()) add(&list, c.key(), c.recNo());
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    out.tags.push_back({file.header().tags[i].name, h});
    out.lists.push_back(std::move(list));
  }
  return out;
}

struct FixtureCase {
  const char* index;
  uint32_t rows;
};

TEST(NsxBuildTest, TheOtherEnginesBuiltFilesComeOutByteForByte) {
  const FixtureCase cases[] = {
      {"small.nsx", 50},       // root leaves, runs, 0xFF bytes
      {"types.nsx", 50},       // every key type, unique, descending, FOR
      {"big.nsx.gz", 5000},    // two levels
      {"rec70k.nsx.gz", 70000},  // three-byte record numbers, three levels
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.index);
    TempDir dir;
    const fs::path original = copyFixture(dir, c.index);
    NsxFile file;
    XB_ASSERT_OK(NsxFile::open(original, &file));
    const Written w = readBack(file);
    for (int threads : {1, 3}) {
      XB_ASSERT_OK(writeIndexFile(dir / "NEW.NSX", w.tags, w.pointers(), c.rows, threads));
      const std::string made = readFile(dir / "NEW.NSX");
      const std::string theirs = readFile(original);
      ASSERT_EQ(made.size(), theirs.size());
      for (size_t page = 0; page < made.size() / kPageSize; ++page) {
        ASSERT_EQ(made.compare(page * kPageSize, kPageSize, theirs, page * kPageSize, kPageSize), 0)
            << "page " << page << " of " << made.size() / kPageSize;
      }
    }
  }
}

// Random keys from a few bytes: runs, shared prefixes, duplicates, pad tails.
std::string randomKey(std::mt19937& rng, int length, char pad) {
  std::string k(size_t(length), pad);
  const size_t used = 1 + rng() % k.size();
  for (size_t i = 0; i < used; ++i) k[i] = "AB\xFF\x01"[rng() % 4];
  return k;
}

SortedKeys randomList(std::mt19937& rng, int length, char pad, size_t count, uint32_t rows) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (size_t i = 0; i < count; ++i) entries.push_back({randomKey(rng, length, pad), 1 + uint32_t(rng() % rows)});
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  SortedKeys list;
  list.width = length;
  for (const auto& [k, r] : entries) add(&list, k, r);
  return list;
}

TEST(NsxBuildTest, TagsOfEverySizeReadBackAsWrittenAndTakeChangesAfterwards) {
  struct Size {
    int length;
    KeyType type;
    uint32_t rows;  // 70,000: 3-byte record numbers; 20,000,000: 4
  };
  const Size sizes[] = {{4, KeyType::Character, 70000},
                        {8, KeyType::Numeric, 1000},
                        {250, KeyType::Character, 20000000}};
  for (unsigned seed : {1u, 2u}) {
    for (const Size& size : sizes) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", key length " + std::to_string(size.length));
      std::mt19937 rng(seed);
      TempDir dir;
      // Fifty tags, from empty through a few entries to several levels: each
      // size ends its last leaf and its branches a different way.
      Written w;
      for (int t = 0; t < kMaxTags; ++t) {
        TagHeader h;
        h.type = size.type;
        h.keyLength = size.length;
        h.key = "K" + std::to_string(t);
        const size_t count = t < 40 ? size_t(t * t / 3) : size_t(rng() % 9000);
        w.tags.push_back({"T" + std::to_string(t), h});
        w.lists.push_back(randomList(rng, size.length, padByte(size.type), count, size.rows));
      }
      XB_ASSERT_OK(writeIndexFile(dir / "T.NSX", w.tags, w.pointers(), size.rows, 2));
      NsxFile file;
      XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &file));
      EXPECT_EQ(pageProblems(file, dir / "T.NSX"), "");
      const Written back = readBack(file);
      ASSERT_EQ(back.lists.size(), w.lists.size());
      for (size_t t = 0; t < w.lists.size(); ++t) {
        ASSERT_EQ(back.tags[t].name, w.tags[t].name);
        ASSERT_EQ(back.lists[t].recNos, w.lists[t].recNos) << "tag " << t;
        ASSERT_EQ(back.lists[t].keys, w.lists[t].keys) << "tag " << t;
      }

      // Every leaf after the first leans on the branch key before it: erases
      // and inserts over those leaves still read back right.
      TagHeader h;
      uint32_t at = 0;
      XB_ASSERT_OK(file.tag(kMaxTags - 1, &h, &at));
      Tree tree(&file, at, h);
      EntrySet ref;
      const SortedKeys& last = w.lists.back();
      for (size_t i = 0; i < last.count(); ++i) {
        ref.insert({std::string(last.key(i), size_t(last.width)), last.recNos[i]});
      }
      for (int i = 0; i < 1500 && !ref.empty(); ++i) {
        if (rng() % 2) {
          auto it = std::next(ref.begin(), long(rng() % ref.size()));
          XB_ASSERT_OK(tree.erase(it->first, it->second));
          ref.erase(it);
        } else {
          const std::string k = randomKey(rng, size.length, padByte(size.type));
          const uint32_t r = 1 + uint32_t(rng() % size.rows);
          XB_ASSERT_OK(tree.insert(k, r));
          ref.insert({k, r});
        }
      }
      XB_ASSERT_OK(file.commit());
      EXPECT_EQ(walkDifference(tree, ref), "");
      EXPECT_EQ(pageProblems(file, dir / "T.NSX"), "");
    }
  }
}

TEST(NsxBuildTest, ListsThatDoNotMatchTheirTagsAreRefusedBeforeTheFileIsTouched) {
  TagHeader h;
  h.keyLength = 3;
  h.key = "K";
  auto listOf = [](std::initializer_list<std::pair<const char*, uint32_t>> entries) {
    SortedKeys l;
    l.width = 3;
    for (const auto& [k, r] : entries) add(&l, k, r);
    return l;
  };
  SortedKeys wide = listOf({{"AAA", 1}});
  wide.width = 4;
  struct Bad {
    const char* what;
    SortedKeys list;
    uint32_t rows;
  };
  const Bad cases[] = {
      {"keys out of order", listOf({{"AAB", 1}, {"AAA", 2}}), 10},
      {"record numbers out of order", listOf({{"AAA", 2}, {"AAA", 1}}), 10},
      {"an entry twice", listOf({{"AAA", 1}, {"AAB", 1}, {"AAB", 1}}), 10},
      {"keys wider than the tag's", wide, 10},
      {"a record number wider than the rows allow", listOf({{"AAA", 70000}}), 1000},
  };
  TempDir dir;
  writeFile(dir / "T.NSX", "what was there");
  for (const Bad& b : cases) {
    EXPECT_EQ(writeIndexFile(dir / "T.NSX", {{"K", h}}, {&b.list}, b.rows, 2).code(), xb::StatusCode::Corrupt)
        << b.what;
    EXPECT_EQ(readFile(dir / "T.NSX"), "what was there") << b.what;
  }
  const SortedKeys good = listOf({{"AAA", 1}});
  EXPECT_EQ(writeIndexFile(dir / "T.NSX", {{"K", h}, {"L", h}}, {&good}, 10, 2).code(),
            xb::StatusCode::Corrupt);
  XB_EXPECT_OK(writeIndexFile(dir / "T.NSX", {{"K", h}}, {&good}, 10, 2));
}

}  // namespace nsxbuild
