// A tree page decoded: a branch (LeftChild, then entries of child address,
// record number and full key) or a leaf (compressed entries, NsxLeafCodec.h).
// Entries are (key, record number) in ascending order in both kinds; a
// branch's entry i comes in tag order after everything under children[i]
// and before everything under children[i + 1].
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

struct Node {
  bool leaf = true;
  bool root = false;
  size_t width = 0;       // key length; set by the first key when 0
  std::string keyBytes;   // the keys back to back, width bytes each
  std::vector<uint32_t> recs;
  std::vector<uint32_t> children;  // branches only: count() + 1, [0] is LeftChild

  size_t count() const { return recs.size(); }
  std::string_view key(size_t i) const { return {keyBytes.data() + i * width, width}; }
  // REQUIRES: `k` does not point into this node.
  void insert(size_t i, std::string_view k, uint32_t recNo);
  void set(size_t i, std::string_view k, uint32_t recNo);
  void erase(size_t i);
  // Entries [from, to), and for a branch the children around them.
  Node slice(size_t from, size_t to) const;
  // slice() into *out, its buffers kept. REQUIRES: out != this.
  void slice(size_t from, size_t to, Node* out) const;
  // Keeps entries [0, n), and for a branch the children around them.
  void cut(size_t n);
  // This leaf with (k, recNo) put at entry i, as insert() puts it, into
  // *out, its buffers kept. REQUIRES: leaf; `k` as insert()'s; out != this.
  void withEntry(size_t i, std::string_view k, uint32_t recNo, Node* out) const;
};

// Decodes the tree page `page`. `prev` is the full key in tag order before
// the page's first leaf entry (empty for the tag's first leaf). Fails with
// Corrupt on a free or unknown page kind, a count beyond the page, a zero
// child address, or a leaf entry that does not decode exactly.
Status decodeNode(const char* page, KeyFormat f, std::string_view prev, Node* out);

// True when the node can be written to one page whatever key comes to
// stand before it (a leaf's first entry counted standing alone).
bool fits(const Node& n, KeyFormat f);

// Encodes `n` into all kPageSize bytes of `page`, a leaf's first entry
// against `prev`, the key before it in tag order (empty: none; the entry
// then stands alone). False (the page then unspecified) when it does not
// fit one page.
bool encodeNode(const Node& n, KeyFormat f, char* page, std::string_view prev = {});

// A leaf's entries back to back as a page lays them out, of any length: a
// leaf with one entry more, on its page or split over two.
struct LeafBytes {
  std::array<char, 2 * kPageSize> bytes;  // the entries from kLeafHeader to `end`
  size_t end = 0;
  int width = 0;  // record number bytes of every entry
  size_t count = 0;
};

// The entries of the leaf page `page`, which decodes to `n` against `prev`,
// with (key, recNo) put at entry i, laid out as encodeNode() lays out the
// leaf with that entry: only it and the entry after it are encoded, the
// others keep their bytes. False when the entry changes the page's record
// number width (encodeNode() then). REQUIRES: n.leaf, i <= n.count().
bool leafBytesWith(const Node& n, size_t i, std::string_view key, uint32_t recNo, KeyFormat f,
                   std::string_view prev, const char* page, LeafBytes* out);

// Writes the leaf page of the `count` entries at [from, to) of `b` (a
// root page with `root`): encodeNode()'s page when the first of them was
// encoded against the key before the page. REQUIRES: they fit one page.
void writeLeafPage(const LeafBytes& b, size_t from, size_t to, size_t count, bool root, char* page);

}  // namespace xb::nsx
