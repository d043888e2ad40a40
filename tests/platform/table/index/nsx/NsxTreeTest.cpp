// The tree against a sorted reference: thousands of random inserts and
// erases (with whole-tag rebuilds and emptied tags between them), fixed
// seeds, over key lengths from a few bytes to the longest. After every
// batch the tag walks both ways equal to the reference, seeks land where
// the reference says, the file reopened from disk says the same, and every
// page of the file is accounted for.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "NsxFixtures.h"
#include "StatusAssertions.h"

using namespace nsxtest;

namespace {

using Reference = EntrySet;

struct Shape {
  const char* what;
  KeyType type;
  int length;
};

const Shape kShapes[] = {
    {"short text", KeyType::Character, 4},     // many entries per leaf
    {"text", KeyType::Character, 40},          // deeper trees
    {"number", KeyType::Numeric, 8},           // zero pad bytes
    {"longest text", KeyType::Character, 250},  // three entries per branch
};

class Harness {
 public:
  Harness(const TempDir& dir, const Shape& shape, unsigned seed)
      : path_(dir / "T.NSX"), shape_(shape), rng_(seed) {
    header_.type = shape.type;
    header_.keyLength = shape.length;
    header_.key = "K";
    recreate();
  }

  void recreate() {
    file_.close();
    EXPECT_TRUE(NsxFile::create(path_, {{"K", header_}}, &file_).isOk());
    openTree();
  }

  void openTree() {
    TagHeader h;
    uint32_t at = 0;
    ASSERT_TRUE(file_.tag(0, &h, &at).isOk());
    tree_ = std::make_unique<Tree>(&file_, at, h);
  }

  std::string randomKey() {
    const KeyFormat f = tree_->format();
    std::string k(size_t(f.length), f.pad);
    // Keys share prefixes and tails: a few leading letters, runs, 0xFF.
    const size_t used = 1 + rng_() % std::min<size_t>(k.size(), 12);
    for (size_t i = 0; i < used; ++i) k[i] = "AAB\xFF"[rng_() % 4];
    if (k.size() > 20 && rng_() % 2) std::fill(k.begin() + 12, k.begin() + 12 + rng_() % 8, 'Z');
    return k;
  }

  uint32_t randomRecNo() {
    static const uint32_t kTops[] = {60000, 70000, 20000000};
    return 1 + uint32_t(rng_() % kTops[rng_() % 3]);
  }

  void insertOne() {
    auto e = std::make_pair(randomKey(), randomRecNo());
    ASSERT_TRUE(tree_->insert(e.first, e.second).isOk());
    ref_.insert(e);
  }

  void eraseOne() {
    auto it = std::next(ref_.begin(), long(rng_() % ref_.size()));
    xb::Status s = tree_->erase(it->first, it->second);
    ASSERT_TRUE(s.isOk()) << s.message().toStdString();
    ref_.erase(it);
  }

  void step() {
    const unsigned roll = unsigned(rng_() % 1000);
    if (roll < 560 || ref_.empty()) {
      insertOne();
    } else if (roll < 960) {
      eraseOne();
    } else if (roll < 990) {
      const std::string k = randomKey();
      const uint32_t r = randomRecNo();
      if (!ref_.count({k, r})) {
        ASSERT_EQ(tree_->erase(k, r).code(), xb::StatusCode::NotFound);
      }
    } else if (roll < 997) {
      // A pack: the whole tag written anew from its rows.
      std::vector<Entry> sorted;
      for (const auto& [k, r] : ref_) sorted.push_back({k, r});
      recreate();
      ASSERT_TRUE(tree_->build(sorted).isOk());
    } else {
      ref_.clear();  // a zap
      recreate();
    }
    ASSERT_TRUE(file_.commit().isOk());
  }

  void check(const std::string& where) {
    SCOPED_TRACE(where);
    expectWalks(*tree_);
    // What another process reads: the file reopened from disk.
    NsxFile again;
    ASSERT_TRUE(NsxFile::open(path_, &again).isOk());
    TagHeader h;
    uint32_t at = 0;
    ASSERT_TRUE(again.tag(0, &h, &at).isOk());
    Tree fresh(&again, at, h);
    expectWalks(fresh);
    EXPECT_EQ(pageProblems(again, path_), "");
  }

  size_t size() const { return ref_.size(); }
  NsxFile& file() { return file_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void expectWalks(const Tree& tree) {
    ASSERT_EQ(walkDifference(tree, ref_), "");
    Cursor c(&tree);
    xb::Status s;
    auto back = ref_.rbegin();
    for (s = c.last(); s && c.valid(); s = c.prev(), ++back) {
      ASSERT_NE(back, ref_.rend());
      ASSERT_EQ(c.recNo(), back->second);
    }
    ASSERT_TRUE(s.isOk());
    ASSERT_EQ(back, ref_.rend());
    for (int i = 0; i < 30; ++i) {
      const std::string k = randomKey();
      const uint32_t r = rng_() % 2 ? 0 : randomRecNo();
      ASSERT_TRUE(c.seek(k, r).isOk());
      auto expected = ref_.lower_bound({k, r});
      ASSERT_EQ(c.valid(), expected != ref_.end());
      if (c.valid()) {
        ASSERT_EQ(c.key(), expected->first);
        ASSERT_EQ(c.recNo(), expected->second);
      }
    }
  }

  std::filesystem::path path_;
  Shape shape_;
  std::mt19937 rng_;
  TagHeader header_;
  NsxFile file_;
  std::unique_ptr<Tree> tree_;
  Reference ref_;
};

TEST(NsxTreeTest, RandomChangesAgreeWithASortedReference) {
  for (const Shape& shape : kShapes) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(shape.what) + ", seed " + std::to_string(seed));
      TempDir dir;
      Harness h(dir, shape, seed);
      for (int i = 1; i <= 3000; ++i) {
        ASSERT_NO_FATAL_FAILURE(h.step()) << "step " << i;
        if (i % 250 == 0) {
          ASSERT_NO_FATAL_FAILURE(h.check("step " + std::to_string(i)));
        }
      }
    }
  }
}

TEST(NsxTreeTest, GrowingThenEmptyingATagLeavesOneEmptyRootLeaf) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    TempDir dir;
    Harness h(dir, shape, 11);
    // Only inserts, then only erases: splits up to several levels, then
    // merges and rotations all the way down.
    for (int i = 0; i < 2500; ++i) ASSERT_NO_FATAL_FAILURE(h.insertOne());
    ASSERT_TRUE(h.file().commit().isOk());
    ASSERT_NO_FATAL_FAILURE(h.check("grown"));
    for (int i = 0; h.size() > 0; ++i) {
      ASSERT_NO_FATAL_FAILURE(h.eraseOne());
      ASSERT_TRUE(h.file().commit().isOk());
      if (i % 300 == 0) {
        ASSERT_NO_FATAL_FAILURE(h.check("erased " + std::to_string(i)));
      }
    }
    ASSERT_NO_FATAL_FAILURE(h.check("emptied"));
    // Header, tag header and the empty root leaf; the rest is free.
    TagHeader tag;
    uint32_t at = 0;
    ASSERT_TRUE(h.file().tag(0, &tag, &at).isOk());
    Page root;
    ASSERT_TRUE(h.file().read(tag.root, root.data()).isOk());
    EXPECT_EQ(uint8_t(root[0]), kRootBit | kLeafBit);
    EXPECT_EQ(root[2], 0);
  }
}

// An insert decodes a leaf it meets the first time without keeping its
// node, and keeps the node of one it meets again: the pages it writes are
// the same either way. Two copies of a tag, packed full and then grown by
// inserts that split some of its leaves, take the same inserts in changes,
// one with every node decoded and kept beforehand by a walk, the other
// fresh; the files stay byte for byte the same.
TEST(NsxTreeTest, InsertsWriteTheSamePagesWhetherTheirLeavesWereDecodedBeforeOrNot) {
  TempDir dir;
  const TagHeader header = textTag(10);
  std::mt19937 rng(7);
  std::set<std::pair<std::string, uint32_t>> packed;
  while (packed.size() < 20000)
    packed.insert({randomKey(rng, header.format(), "ABC"), 1 + rng() % 60000});
  std::vector<Entry> sorted;
  for (const auto& [k, r] : packed) sorted.push_back({k, r});
  const fs::path walked = dir / "WALKED.NSX", fresh = dir / "FRESH.NSX";
  {
    NsxFile f;
    ASSERT_TRUE(NsxFile::create(walked, {{"K", header}}, &f).isOk());
    Tree tree = treeOf(&f);
    ASSERT_TRUE(tree.build(sorted).isOk());
    for (int i = 0; i < 3000; ++i) {
      const std::string k = randomKey(rng, header.format(), "ABC");
      const uint32_t r = 1 + uint32_t(rng() % 60000);
      ASSERT_TRUE(tree.insert(k, r).isOk());
      packed.insert({k, r});
    }
    ASSERT_TRUE(f.commit().isOk());
  }
  fs::copy_file(walked, fresh);
  NsxFile a, b;
  ASSERT_TRUE(NsxFile::open(walked, &a).isOk());
  ASSERT_TRUE(NsxFile::open(fresh, &b).isOk());
  Tree ta = treeOf(&a), tb = treeOf(&b);
  ASSERT_EQ(entriesOf(ta).size(), packed.size());
  // Keys drawn anew, and some of the last ones again with other record
  // numbers: leaves met the first time and again, fitting and splitting.
  std::vector<std::string> recent;
  for (int change = 0; change < 300; ++change) {
    ASSERT_TRUE(a.beginChange(std::chrono::milliseconds(1000)).isOk());
    ASSERT_TRUE(b.beginChange(std::chrono::milliseconds(1000)).isOk());
    for (int i = 0; i < 7; ++i) {
      std::string k = !recent.empty() && rng() % 2 ? recent[rng() % recent.size()]
                                                   : randomKey(rng, header.format(), "ABC");
      const uint32_t r = 60000 + uint32_t(rng() % 100000);
      recent.push_back(k);
      if (recent.size() > 40) recent.erase(recent.begin());
      ASSERT_TRUE(ta.insert(k, r).isOk());
      ASSERT_TRUE(tb.insert(k, r).isOk());
      packed.insert({k, r});
    }
    ASSERT_TRUE(a.endChange().isOk());
    ASSERT_TRUE(b.endChange().isOk());
  }
  EXPECT_TRUE(readFile(walked) == readFile(fresh));
  const auto entries = entriesOf(tb);
  EXPECT_TRUE(std::equal(entries.begin(), entries.end(), packed.begin(), packed.end()));
  EXPECT_EQ(pageProblems(b, fresh), "");
}

}  // namespace
