// A tree page decoded: a branch (LeftChild, then entries of child address,
// record number and full key) or a leaf (compressed entries, NsxLeafCodec.h).
// Entries are (key, record number) in ascending order in both kinds; a
// branch's entry i comes in tag order after everything under children[i]
// and before everything under children[i + 1].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

struct Node {
  bool leaf = true;
  bool root = false;
  std::vector<std::string> keys;
  std::vector<uint32_t> recs;
  std::vector<uint32_t> children;  // branches only: keys.size() + 1, [0] is LeftChild

  size_t count() const { return keys.size(); }
};

// Decodes the tree page `page`. `prev` is the full key in tag order before
// the page's first leaf entry (nullptr for the tag's first leaf). Fails with
// Corrupt on a free or unknown page kind, a count beyond the page, a zero
// child address, or a leaf entry that does not decode exactly.
Status decodeNode(const char* page, KeyFormat f, const std::string* prev, Node* out);

// The bytes a leaf takes when encoded (header included): a leaf fits in a
// page while this is at most kPageSize. The first entry is encoded against
// no key, so a leaf stays valid whatever branch key comes to stand before it.
size_t leafBytes(const Node& leaf, KeyFormat f);
// True when the node can be written to one page.
bool fits(const Node& n, KeyFormat f);

// Encodes `n` into all kPageSize bytes of `page`. REQUIRES: fits(n, f).
void encodeNode(const Node& n, KeyFormat f, char* page);

}  // namespace xb::nsx
