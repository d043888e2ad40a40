// The blocked sorted order of one tag against a plain sorted model.
#include "platform/table/index/TagOrder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using Model = std::set<std::pair<std::string, uint32_t>>;

// Applies 40,000 random updates to a TagOrder and to a std::set of key and row pairs, then
// compares them walked both ways, by ordinal and by prefix bound. The keys and membership left by
// the edits then go through a bulk build and a load, which must give the same order.
std::vector<uint32_t> inOrder(const xb::TagOrder& o) {
  std::vector<uint32_t> out;
  for (auto p = o.begin(); !o.isEnd(p); p = o.next(p)) out.push_back(o.at(p));
  return out;
}

std::vector<uint32_t> inOrder(const Model& m) {
  std::vector<uint32_t> out;
  for (const auto& e : m) out.push_back(e.second);
  return out;
}

TEST(TagOrder, RandomEditsKeepOrderPositionsAndBounds) {
  std::mt19937 gen(11);
  const uint32_t rows = 5000;
  xb::TagOrder order(3);
  order.resizeRows(rows);
  std::vector<std::string> keys(rows + 1);
  std::vector<bool> member(rows + 1, false);
  Model model;
  auto randomKey = [&] {
    std::string k(3, 'a');
    // Six letters in three places make only 216 keys for 5000 rows, so many rows share a key and
    // the row number decides their order.
    for (char& c : k) c = char('a' + gen() % 6);
    return k;
  };
  for (int step = 0; step < 40000; ++step) {
    uint32_t r = 1 + gen() % rows;
    std::string k = randomKey();
    bool in = gen() % 5 != 0;
    // The set finds the entry by its old key, so this must run before keys[r] is overwritten.
    if (member[r]) model.erase({keys[r], r});
    keys[r] = k;
    member[r] = in;
    if (in) model.insert({k, r});
    order.update(r, k, in);
  }
  ASSERT_EQ(order.size(), model.size());
  ASSERT_EQ(inOrder(order), inOrder(model));
  // Backwards, ordinal positions and prefix bounds agree with the model.
  std::vector<uint32_t> back;
  // Stepping back from begin() goes to end() instead, which stops the loop without calling prev()
  // there.
  for (auto p = order.last(); !order.isEnd(p); p = p == order.begin() ? order.end() : order.prev(p)) {
    back.insert(back.begin(), order.at(p));
  }
  EXPECT_EQ(back, inOrder(model));
  for (const char* prefix : {"", "a", "c", "cd", "ccc", "fff", "g"}) {
    // Rows start at 1, so row 0 sorts before every entry with this key.
    auto it = model.lower_bound({prefix, 0});
    auto p = order.lowerBound(prefix);
    EXPECT_EQ(order.ordinal(p), size_t(std::distance(model.begin(), it))) << prefix;
    std::string next = prefix;
    auto after = order.lowerBound(prefix, true);
    size_t expected = 0;
    // Cutting each key to the prefix's length makes matches compare equal: for "c", "cab" is
    // counted and "daa" is not.
    for (const auto& e : model) expected += e.first.compare(0, next.size(), next) <= 0;
    EXPECT_EQ(order.ordinal(after), expected) << prefix;
  }
  // Rebuilt in bulk, the same order comes out.
  xb::TagOrder bulk(3);
  std::vector<char> arena(order.keys());
  std::vector<uint8_t> members(order.members());
  bulk.build(rows, arena, members);
  EXPECT_EQ(inOrder(bulk), inOrder(model));
  // A file's entry list is taken only when sorted.
  xb::TagOrder loaded(3);
  EXPECT_TRUE(loaded.load(rows, arena, members, order.sortedEntries()));
  EXPECT_EQ(inOrder(loaded), inOrder(model));
  auto shuffled = order.sortedEntries();
  std::swap(shuffled.front(), shuffled.back());
  EXPECT_FALSE(loaded.load(rows, arena, members, shuffled));
}

}  // namespace
