// The in-memory order of one index tag: every row's key in one array
// indexed by record number (keys of a tag have one fixed width), and the
// member rows sorted by (key, record number) in blocks of a few hundred
// entries, so an insert or erase moves at most one block and positions are
// counted block by block.
//
// Keys are compared as bytes (binary CP949 order). A descending tag stores
// its keys with every byte inverted, so one ascending order serves both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xb {

class TagOrder {
 public:
  // A place in the order: block and index in it. end() is past the last.
  struct Pos {
    size_t block = 0;
    size_t index = 0;
    bool operator==(const Pos&) const = default;
  };

  explicit TagOrder(int width = 1) : width_(width) { countsChanged(); }

  int width() const { return width_; }
  // Changes whenever an entry moves, and differs between orders: a Pos
  // taken at one version stays valid while the version is the same.
  uint64_t version() const { return version_; }
  uint32_t rows() const { return rows_; }
  size_t size() const { return size_; }
  // Sets the key array to `rows` rows: new rows are not members, rows cut
  // off leave the order.
  void resizeRows(uint32_t rows);

  std::string_view keyOf(uint32_t recNo) const {
    return std::string_view(keys_.data() + size_t(recNo - 1) * size_t(width_), size_t(width_));
  }
  bool contains(uint32_t recNo) const { return member_[recNo - 1] != 0; }

  // Sets a row's key (exactly width() bytes) and membership, moving its
  // entry. REQUIRES: 1 <= recNo <= rows().
  void update(uint32_t recNo, std::string_view key, bool member);

  // Replaces the whole order: `keys` holds rows() * width() bytes, `member`
  // one flag per row; the entries are sorted here.
  void build(uint32_t rows, std::vector<char> keys, std::vector<uint8_t> member);
  // Replaces the whole order with an already sorted entry list (from a
  // file). Fails (false) when the list is not a sorted list of members.
  bool load(uint32_t rows, std::vector<char> keys, std::vector<uint8_t> member,
            const std::vector<uint32_t>& sorted);

  // Raw arrays, for writing the order to a file.
  const std::vector<char>& keys() const { return keys_; }
  const std::vector<uint8_t>& members() const { return member_; }
  std::vector<uint32_t> sortedEntries() const;

  Pos begin() const { return Pos{0, 0}; }
  Pos end() const { return Pos{blocks_.size(), 0}; }
  bool isEnd(Pos p) const { return p.block >= blocks_.size(); }
  uint32_t at(Pos p) const { return blocks_[p.block][p.index]; }
  Pos next(Pos p) const;
  Pos prev(Pos p) const;  // REQUIRES: p != begin()
  Pos last() const;       // end() when empty

  // First entry whose key, over prefix's length, is >= prefix (or > prefix
  // with `after`). A prefix longer than the key is cut to the key width.
  Pos lowerBound(std::string_view prefix, bool after = false) const;
  // The entry of (key, recNo) or the place it would take.
  Pos locate(std::string_view key, uint32_t recNo) const;
  // Number of entries before p.
  size_t ordinal(Pos p) const;

 private:
  bool less(uint32_t a, std::string_view key, uint32_t recNo) const;
  void insertEntry(uint32_t recNo);
  void eraseEntry(uint32_t recNo);
  void countsChanged();

  int width_;
  uint32_t rows_ = 0;
  size_t size_ = 0;
  std::vector<char> keys_;
  std::vector<uint8_t> member_;
  std::vector<std::vector<uint32_t>> blocks_;
  mutable std::vector<size_t> before_;  // entries before each block
  mutable bool countsValid_ = false;
  uint64_t version_ = 0;
};

}  // namespace xb
