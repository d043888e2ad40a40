// Branch and leaf page layouts.
#include "platform/table/index/nsx/NsxNode.h"

#include <algorithm>
#include <cstring>

#include "platform/table/Coding.h"
#include "platform/table/index/nsx/NsxLeafCodec.h"

namespace xb::nsx {

namespace {

// One width serves the whole page, so the largest record number sets it: a single 70,000 among
// small numbers makes every entry use 3 bytes. An empty leaf gets 2.
int leafRecordWidth(const Node& leaf) {
  uint32_t most = 0;
  for (uint32_t r : leaf.recs) most = std::max(most, r);
  return recordWidthFor(most);
}

// Writes the leaf's entries from offset kLeafHeader of `page`; the offset
// after the last one, or 0 when they do not fit the page.
size_t encodeLeafEntries(const Node& leaf, KeyFormat f, int width, std::string_view prev, char* page) {
  size_t at = kLeafHeader;
  // A prev of any other length, such as an empty one, means no key before: the first entry is then
  // stored without a shared prefix.
  const char* before = prev.size() == size_t(f.length) ? prev.data() : nullptr;
  for (size_t i = 0; i < leaf.count() && at != 0; ++i) {
    const char* key = leaf.keyBytes.data() + i * leaf.width;
    at = putLeafEntry(page, at, key, before, leaf.recs[i], width, f);
    before = key;
  }
  return at;
}

// A branch of n entries has n + 1 children. The first child's address sits in the page header at
// offset 4; each entry then holds the child to its right, a record number and the full key.
Status decodeBranch(const char* page, KeyFormat f, Node* out) {
  const size_t count = loadU16(page + 2);
  // Checked before any entry is read, so the loop stays within the page. For 10-byte keys the
  // limit is 1016 / 18 = 56.
  if (count > size_t(branchCapacity(f.length))) return corruptNsx();
  const size_t length = size_t(f.length);
  const size_t entry = length + 8;
  out->children.resize(count + 1);
  out->recs.resize(count);
  out->keyBytes.resize(count * length);
  out->children[0] = loadU32(page + 4);
  for (size_t i = 0; i < count; ++i) {
    const char* e = page + kBranchHeader + i * entry;
    out->children[i + 1] = loadU32(e);
    out->recs[i] = loadU32(e + 4);
    std::memcpy(out->keyBytes.data() + i * length, e + 8, length);
  }
  for (uint32_t c : out->children) {
    // Address 0 is the file header, never a tree page.
    if (c == 0) return corruptNsx();
  }
  return Status::ok();
}

Status decodeLeaf(const char* page, KeyFormat f, std::string_view prev, Node* out) {
  const size_t width = uint8_t(page[1]);
  const size_t count = loadU16(page + 2);
  const size_t end = loadU16(page + 4);
  // Both the width and the end come from the page, and the checks and reads below rely on them:
  // end - kLeafHeader must not go below zero, nor may reads pass the page.
  if (width < 1 || width > 4 || end < kLeafHeader || end > kPageSize) return corruptNsx();
  // Every entry takes at least its record number and length byte.
  if (count > (end - kLeafHeader) / (width + 1)) return corruptNsx();
  const size_t length = size_t(f.length);
  out->keyBytes.resize(count * length);
  out->recs.resize(count);
  const char* before = prev.size() == length ? prev.data() : nullptr;
  size_t at = kLeafHeader;
  for (size_t i = 0; i < count; ++i) {
    char* key = out->keyBytes.data() + i * length;
    // Most entries of a date's or a code's run repeat the key before them:
    // their record number and length byte alone, read here.
    if (before != nullptr && end - at > width && uint8_t(page[at + width]) == width + 1) {
      uint32_t r = 0;
      for (size_t b = 0; b < width; ++b) r |= uint32_t(uint8_t(page[at + b])) << (8 * b);
      out->recs[i] = r;
      std::memcpy(key, before, length);
      at += width + 1;
      before = key;
      continue;
    }
    const size_t used = decodeLeafEntry(page + at, end - at, int(width), f, before, key, &out->recs[i]);
    if (used == 0) return corruptNsx();
    at += used;
    before = key;
  }
  // The entries must use up the bytes exactly; a gap before the stated end counts as damage too.
  return at == end ? Status::ok() : corruptNsx();
}

}  // namespace

// A node without a width takes it from its first key. Children are left alone, so in a branch the
// caller must add the matching child itself, as it must remove one after erase().
void Node::insert(size_t i, std::string_view k, uint32_t recNo) {
  if (width == 0) width = k.size();
  keyBytes.insert(i * width, k.data(), width);
  recs.insert(recs.begin() + long(i), recNo);
}

void Node::set(size_t i, std::string_view k, uint32_t recNo) {
  keyBytes.replace(i * width, width, k.data(), width);
  recs[i] = recNo;
}

void Node::erase(size_t i) {
  keyBytes.erase(i * width, width);
  recs.erase(recs.begin() + long(i));
}

Node Node::slice(size_t from, size_t to) const {
  Node out;
  slice(from, to, &out);
  return out;
}

// Takes entries from..to - 1, and in a branch the children on both sides of them: slice(2, 5)
// copies entries 2, 3, 4 and children 2 to 5. The copy is never marked as root. *out must be
// another node.
void Node::slice(size_t from, size_t to, Node* out) const {
  out->leaf = leaf;
  out->root = false;
  out->width = width;
  out->keyBytes.assign(keyBytes, from * width, (to - from) * width);
  out->recs.assign(recs.begin() + long(from), recs.begin() + long(to));
  if (leaf)
    out->children.clear();
  else
    out->children.assign(children.begin() + long(from), children.begin() + long(to) + 1);
}

// A branch keeps child n, the one to the right of its last remaining entry.
void Node::cut(size_t n) {
  keyBytes.resize(n * width);
  recs.resize(n);
  if (!leaf) children.resize(n + 1);
}

// Builds the node as insert() would leave it, but in *out, with this node unchanged. Children are
// not copied, so for a branch the result holds only keys and record numbers.
void Node::withEntry(size_t i, std::string_view k, uint32_t recNo, Node* out) const {
  out->leaf = leaf;
  out->root = root;
  out->width = width == 0 ? k.size() : width;
  out->children.clear();
  const size_t at = i * out->width;
  out->keyBytes.reserve(keyBytes.size() + out->width);
  out->keyBytes.assign(keyBytes, 0, at);
  out->keyBytes.append(k.data(), out->width).append(keyBytes, at);
  out->recs.reserve(recs.size() + 1);
  out->recs.assign(recs.begin(), recs.begin() + long(i));
  out->recs.push_back(recNo);
  out->recs.insert(out->recs.end(), recs.begin() + long(i), recs.end());
}

Status decodeNode(const char* page, KeyFormat f, std::string_view prev, Node* out) {
  const uint8_t type = uint8_t(page[0]);
  // Only the root and leaf bits may be set, which also turns away a page marked free (0x66).
  if (type > (kRootBit | kLeafBit)) return corruptNsx();
  // Emptied, not replaced: a cursor decoding page after page into the same
  // node keeps its buffers.
  out->keyBytes.clear();
  out->recs.clear();
  out->children.clear();
  out->width = size_t(f.length);
  out->leaf = (type & kLeafBit) != 0;
  out->root = (type & kRootBit) != 0;
  return out->leaf ? decodeLeaf(page, f, prev, out) : decodeBranch(page, f, out);
}

// A leaf's size depends on how its keys share and compress, so it is found by encoding into a
// scratch page. The first key is measured without a prefix shared from an earlier leaf.
bool fits(const Node& n, KeyFormat f) {
  if (!n.leaf) return n.count() <= size_t(branchCapacity(f.length));
  Page page;
  return encodeLeafEntries(n, f, leafRecordWidth(n), std::string_view(), page.data()) != 0;
}

// On false the page is already partly overwritten, so the caller can't count on its old content.
// prev matters for leaves only, and decodeNode() must be given the same key to read the first
// entry back.
bool encodeNode(const Node& n, KeyFormat f, char* page, std::string_view prev) {
  std::memset(page, 0, kPageSize);
  page[0] = char((n.leaf ? kLeafBit : 0) | (n.root ? kRootBit : 0));
  storeU16(page + 2, uint16_t(n.count()));
  if (n.leaf) {
    const int width = leafRecordWidth(n);
    const size_t end = encodeLeafEntries(n, f, width, prev, page);
    if (end == 0) return false;
    page[1] = char(width);
    storeU16(page + 4, uint16_t(end));
    return true;
  }
  if (n.count() > size_t(branchCapacity(f.length))) return false;
  // Record numbers in a branch are always four bytes wide.
  page[1] = 4;
  storeU32(page + 4, n.children[0]);
  const size_t entry = size_t(f.length) + 8;
  for (size_t i = 0; i < n.count(); ++i) {
    char* e = page + kBranchHeader + i * entry;
    storeU32(e, n.children[i + 1]);
    storeU32(e + 4, n.recs[i]);
    std::memcpy(e + 8, n.key(i).data(), size_t(f.length));
  }
  return true;
}

// Adds an entry before entry i by reusing the page's encoded bytes. An entry depends only on the
// key just before it, so only the new entry and the one after it are encoded; the rest is copied.
// `n` must be what `page` decodes to, still without the new key.
bool leafBytesWith(const Node& n, size_t i, std::string_view key, uint32_t recNo, KeyFormat f,
                   std::string_view prev, const char* page, LeafBytes* out) {
  const int width = uint8_t(page[1]);
  uint32_t most = recNo;
  for (uint32_t r : n.recs) most = std::max(most, r);
  // Another width would change every entry, so the caller has to encode the node anew. With 2-byte
  // numbers on the page, adding record 70,000 ends here.
  if (recordWidthFor(most) != width) return false;
  // The page decoded to `n`: its entries lie within its end.
  const size_t end = loadU16(page + 4);
  size_t at = kLeafHeader;
  for (size_t j = 0; j < i; ++j) at += uint8_t(page[at + size_t(width)]);
  const size_t replaced = i < n.count() ? uint8_t(page[at + size_t(width)]) : 0;
  const size_t length = size_t(f.length);
  const char* before = i > 0 ? n.key(i - 1).data() : (prev.size() == length ? prev.data() : nullptr);
  char* to = out->bytes.data();
  std::memcpy(to + kLeafHeader, page + kLeafHeader, at - kLeafHeader);
  size_t size = encodeLeafEntry(key.data(), before, recNo, width, f, to + at);
  if (i < n.count()) {
    // The entry that followed now follows the new key.
    size += encodeLeafEntry(n.key(i).data(), key.data(), n.recs[i], width, f, to + at + size);
  }
  std::memcpy(to + at + size, page + at + replaced, end - at - replaced);
  // With an old end of 600, a replaced entry of 10 bytes and 25 new ones, the end is 615. It may
  // pass kPageSize; writeLeafPage() can then write a part of the bytes.
  out->end = end - replaced + size;
  out->width = width;
  out->count = n.count() + 1;
  return true;
}

// `from` and `to` are offsets in b.bytes and must lie on entry borders, with `count` entries
// between them, or decodeLeaf() refuses the page. At most kPageSize - kLeafHeader (1018) bytes
// fit. The first entry is copied as it is, so if it shares a prefix, the reader needs the key
// before it.
void writeLeafPage(const LeafBytes& b, size_t from, size_t to, size_t count, bool root, char* page) {
  const size_t end = kLeafHeader + to - from;
  page[0] = char(kLeafBit | (root ? kRootBit : 0));
  page[1] = char(b.width);
  storeU16(page + 2, uint16_t(count));
  storeU16(page + 4, uint16_t(end));
  std::memcpy(page + kLeafHeader, b.bytes.data() + from, to - from);
  std::memset(page + end, 0, kPageSize - end);
}

}  // namespace xb::nsx
