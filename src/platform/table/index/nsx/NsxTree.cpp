// Seek, walk, insert, erase and bulk build over the pages of one tag.
#include "platform/table/index/nsx/NsxTree.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/table/Coding.h"
#include "platform/table/index/nsx/NsxBulk.h"
#include "platform/table/index/nsx/NsxLeafCodec.h"

namespace xb::nsx {

namespace {

// A full leaf splits before the first entry starting at or after this
// offset, as the other engine does: about half of the page each side.
constexpr size_t kSplitOffset = 592;
// Rounds of repair after one erase: each round mends one page on the path.
constexpr int kRepairRounds = 4 * kMaxDepth;

bool reached(std::string_view key, uint32_t recNo, const Bound& b) {
  int c = 0;
  if (b.prefix) {
    c = std::memcmp(key.data(), b.key.data(), b.key.size());
  } else {
    c = compareEntry(key, recNo, b.key, b.recNo);
  }
  return b.after ? c > 0 : c >= 0;
}

// The first entry of `n` that reaches `b` (count() when none does).
size_t firstReached(const Node& n, const Bound& b) {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (reached(n.key(mid), n.recs[mid], b))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

bool equalAt(const Node& n, size_t i, std::string_view key, uint32_t recNo) {
  return i < n.count() && compareEntry(n.key(i), n.recs[i], key, recNo) == 0;
}

// A prefix bound over at most the key's length.
Bound prefixBound(std::string_view prefix, size_t keyLength, bool after) {
  return Bound{prefix.substr(0, keyLength), 0, true, after};
}

// The key before child c of a branch whose own subtree follows `prev`.
std::string prevOfChild(const Node& branch, const std::string& prev, size_t c) {
  return c > 0 ? std::string(branch.key(c - 1)) : prev;
}

// Where an overfull leaf splits: entry s moves up, [0, s) and (s, n) stay
// below, each fitting one page.
size_t leafSplit(const Node& n, KeyFormat f) {
  uint32_t most = 0;
  for (uint32_t r : n.recs) most = std::max(most, r);
  const int width = recordWidthFor(most);
  std::string bytes;
  size_t s = n.count() - 2;
  for (size_t i = 0; i < n.count(); ++i) {
    if (i > 0 && kLeafHeader + bytes.size() >= kSplitOffset) {
      s = i;
      break;
    }
    encodeLeafEntry(n.key(i), i == 0 ? std::string_view() : n.key(i - 1), n.recs[i], width, f, &bytes);
  }
  s = std::clamp<size_t>(s, 1, n.count() - 2);
  while (s > 1 && !fits(n.slice(0, s), f)) --s;
  while (s + 2 < n.count() && !fits(n.slice(s + 1, n.count()), f)) ++s;
  return s;
}

}  // namespace

int compareEntry(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) {
  int c = a.compare(b);
  if (c != 0) return c < 0 ? -1 : 1;
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

Status Tree::loadNode(uint32_t address, std::string_view prev, size_t depth,
                      std::shared_ptr<const Node>* out) const {
  if (depth >= size_t(kMaxDepth)) return corruptNsx();
  Status s = store_->decode(address, format(), prev, out);
  return s ? checkNode(address, prev, depth, **out) : s;
}

Status Tree::loadToChange(uint32_t address, std::string_view prev, size_t depth, Node* scratch,
                          std::shared_ptr<const Node>* out, bool* held) const {
  if (depth >= size_t(kMaxDepth)) return corruptNsx();
  std::shared_ptr<const Node> kept;
  Status s = store_->decodeUnkept(address, format(), prev, scratch, &kept, held);
  if (!s) return s;
  // Branches are kept as a seek keeps them: every insert passes them.
  if (!kept && !scratch->leaf) return loadNode(address, prev, depth, out);
  *out =
      kept ? std::move(kept) : std::shared_ptr<const Node>(std::shared_ptr<const Node>(), scratch);
  return checkNode(address, prev, depth, **out);
}

Status Tree::checkNode(uint32_t address, std::string_view prev, size_t depth, const Node& n) const {
  // Only the root carries the root bit: a child address leading back up
  // (a loop) is caught here at the latest.
  if (n.root != (depth == 0)) return corruptNsx();
  // A seek trusts the order it searches: a branch out of order, or a page
  // starting before the key in front of it, would send it astray silently.
  if (n.count() > 0 && !prev.empty() && n.key(0).compare(prev) < 0) return corruptNsx();
  if (!n.leaf && !branchInOrder(address, n)) return corruptNsx();
  return Status::ok();
}

Status Tree::load(uint32_t address, const std::string& prev, size_t depth, Frame* out) const {
  std::shared_ptr<const Node> node;
  Status s = loadNode(address, prev, depth, &node);
  if (!s) return s;
  out->address = address;
  out->prev = prev;
  out->at = 0;
  out->node = *node;
  return Status::ok();
}

uint32_t& Tree::orderedSlot(uint32_t address) const {
  return ordered_[(address / uint32_t(kPageSize) ^ address) % ordered_.size()];
}

bool Tree::branchInOrder(uint32_t address, const Node& n) const {
  uint32_t& slot = orderedSlot(address);
  if (slot == address) return true;
  for (size_t i = 1; i < n.count(); ++i) {
    if (compareEntry(n.key(i - 1), n.recs[i - 1], n.key(i), n.recs[i]) >= 0) return false;
  }
  slot = address;
  return true;
}

Status Tree::descendVisits(std::string_view key, uint32_t recNo, std::vector<Visit>* path,
                           bool* found, Node* scratch, bool* leafHeld) const {
  const bool after = found == nullptr;
  if (found) *found = false;
  uint32_t address = header_.root;
  // The key before a page is one of a branch's above it, held by its
  // visit, or none.
  std::string_view prev;
  // The visits of the path before are loaded over: an insert after insert
  // keeps their buffers.
  for (size_t depth = 0;; ++depth) {
    if (depth == path->size()) path->emplace_back();
    Visit& v = (*path)[depth];
    bool held = false;
    Status s = scratch ? loadToChange(address, prev, depth, scratch, &v.node, &held)
                       : loadNode(address, prev, depth, &v.node);
    if (!s) {
      path->resize(depth);
      return s;
    }
    const Node& n = *v.node;
    v.address = address;
    v.at = firstReached(n, Bound{key, recNo, false, after});
    v.prev.assign(prev);
    if (!after && equalAt(n, v.at, key, recNo)) *found = true;
    if (n.leaf || (found && *found)) {
      if (leafHeld) *leafHeld = held;
      path->resize(depth + 1);
      return Status::ok();
    }
    address = n.children[v.at];
    if (v.at > 0) prev = n.key(v.at - 1);
  }
}

void Tree::framesOf(const std::vector<Visit>& visits, bool leafNode, Path* path) {
  path->resize(visits.size());
  for (size_t i = 0; i < visits.size(); ++i) {
    Frame& f = (*path)[i];
    f.address = visits[i].address;
    if (leafNode || i + 1 < visits.size()) f.node = *visits[i].node;
    f.prev = visits[i].prev;
    f.at = visits[i].at;
  }
}

Status Tree::descend(std::string_view key, uint32_t recNo, Path* path, bool* found) const {
  std::vector<Visit> visits;
  Status s = descendVisits(key, recNo, &visits, found);
  if (s) framesOf(visits, true, path);
  return s;
}

Status Tree::put(const Frame& f) {
  if (orderedSlot(f.address) == f.address) orderedSlot(f.address) = 0;
  Page page;
  if (!encodeNode(f.node, format(), page.data(), f.prev)) return corruptNsx();
  return store_->write(f.address, page.data());
}

Status Tree::setRoot(uint32_t address) {
  Page page;
  Status s = store_->read(headerAddress_, page.data());
  if (!s) return s;
  storeTagRoot(page.data(), address);
  s = store_->write(headerAddress_, page.data());
  if (s) header_.root = address;
  return s;
}

Status Tree::insert(std::string_view key, uint32_t recNo) {
  bool found = false, held = false;
  Status s = descendVisits(key, recNo, &insertPath_, &found, &leafScratch_, &held);
  // The nodes go back to the store's keeping once the insert is done.
  struct LetGo {
    std::vector<Visit>& path;
    ~LetGo() {
      for (Visit& v : path) v.node.reset();
    }
  } letGo{insertPath_};
  if (!s || found) return s;
  const std::vector<Visit>& visits = insertPath_;
  const Visit& leaf = visits.back();
  // The leaf's page with the entry put in, its other entries' bytes moved
  // as they are; most fit their page, and no node on the way is copied.
  Page scratch;
  const char* page = nullptr;
  s = store_->view(leaf.address, &scratch, &page);
  if (!s) return s;
  LeafBytes grown;
  const bool moved = leafBytesWith(*leaf.node, leaf.at, key, recNo, format(), leaf.prev, page, &grown);
  if (moved && grown.end <= kPageSize) {
    writeLeafPage(grown, kLeafHeader, grown.end, grown.count, leaf.node->root, scratch.data());
    // A leaf met the first time (a customer's place among a million) is
    // seldom met again soon: its node would only take memory. One met
    // again (the last leaf of a date, the run of a code) keeps what its
    // page decodes to, so that the next insert there need not decode it.
    if (!held) return store_->write(leaf.address, scratch.data());
    std::shared_ptr<Node> node = store_->spareNode();
    leaf.node->withEntry(leaf.at, key, recNo, node.get());
    return store_->writeDecoded(leaf.address, scratch.data(), format(), leaf.prev, std::move(node));
  }
  // The frames of the last split are loaded over, their buffers kept.
  framesOf(visits, false, &splitPath_);
  leaf.node->withEntry(leaf.at, key, recNo, &splitPath_.back().node);
  return splitUp(&splitPath_, moved ? &grown : nullptr);
}

size_t Tree::grownLeafSplit(const Node& n, const LeafBytes& grown, std::vector<size_t>* starts) const {
  const KeyFormat f = format();
  const size_t count = n.count();
  starts->resize(count + 1);
  size_t at = kLeafHeader;
  for (size_t j = 0; j < count; ++j, at += uint8_t(grown.bytes[at + size_t(grown.width)])) (*starts)[j] = at;
  (*starts)[count] = at;
  auto alone = [&](size_t j, int width) {
    char entry[kMaxLeafEntry];
    return encodeLeafEntry(n.key(j).data(), nullptr, n.recs[j], width, f, entry);
  };
  auto widthOf = [&](size_t from, size_t to) {
    uint32_t most = 0;
    for (size_t j = from; j < to; ++j) most = std::max(most, n.recs[j]);
    return recordWidthFor(most);
  };
  // The bytes of the first i entries at the leaf's width, the first standing
  // alone: what the other engine's split measures, and fits() once the
  // narrower record numbers of a half are taken off.
  const size_t firstAlone = alone(0, grown.width);
  auto bytes = [&](size_t i) { return (*starts)[i] - (*starts)[1] + firstAlone; };
  size_t s = count - 2;
  for (size_t i = 1; i < count; ++i) {
    if (kLeafHeader + bytes(i) >= kSplitOffset) {
      s = i;
      break;
    }
  }
  s = std::clamp<size_t>(s, 1, count - 2);
  auto leftFits = [&](size_t up) {
    const size_t narrower = size_t(grown.width - widthOf(0, up));
    return kLeafHeader + bytes(up) - up * narrower <= kPageSize;
  };
  auto rightFits = [&](size_t up) {
    const int width = widthOf(up + 1, count);
    const size_t rest = grown.end - (*starts)[up + 2] - (count - up - 2) * size_t(grown.width - width);
    return kLeafHeader + alone(up + 1, width) + rest <= kPageSize;
  };
  while (s > 1 && !leftFits(s)) --s;
  while (s + 2 < count && !rightFits(s)) ++s;
  return s;
}

Status Tree::putHalf(const Frame& half, const LeafBytes* grown, size_t from, size_t to) {
  if (!grown || kLeafHeader + to - from > kPageSize) return put(half);
  uint32_t most = 0;
  for (uint32_t r : half.node.recs) most = std::max(most, r);
  if (recordWidthFor(most) != grown->width) return put(half);
  if (orderedSlot(half.address) == half.address) orderedSlot(half.address) = 0;
  Page page;
  writeLeafPage(*grown, from, to, half.node.count(), half.node.root, page.data());
  return store_->write(half.address, page.data());
}

Status Tree::splitUp(Path* path, const LeafBytes* grown) {
  const KeyFormat f = format();
  std::vector<size_t>& starts = splitStarts_;
  std::string& upKey = splitKey_;
  Frame& right = splitRight_;
  for (size_t d = path->size(); d-- > 0;) {
    Frame& frame = (*path)[d];
    // A grown leaf is known not to fit its page.
    const LeafBytes* bytes = frame.node.leaf ? grown : nullptr;
    Page page;
    if (!bytes && encodeNode(frame.node, f, page.data(), frame.prev)) return store_->write(frame.address, page.data());
    const Node& n = frame.node;
    const size_t mid = bytes ? grownLeafSplit(n, *bytes, &starts) : n.leaf ? leafSplit(n, f) : n.count() / 2;
    upKey.assign(n.key(mid));
    const uint32_t upRec = n.recs[mid];
    n.slice(mid + 1, n.count(), &right.node);
    right.prev.assign(upKey);
    frame.node.cut(mid);
    frame.node.root = false;
    Status s = store_->allocate(&right.address);
    // Each half of a grown leaf is its bytes as they lie, while its record
    // numbers keep their width: the entry after the split follows the key
    // that goes up, as it did in the leaf.
    if (s) s = bytes ? putHalf(frame, bytes, kLeafHeader, starts[mid]) : put(frame);
    if (s) s = bytes ? putHalf(right, bytes, starts[mid + 1], bytes->end) : put(right);
    if (!s) return s;
    if (d == 0) {
      Frame root;
      root.node.leaf = false;
      root.node.root = true;
      root.node.children = {frame.address, right.address};
      root.node.insert(0, upKey, upRec);
      s = store_->allocate(&root.address);
      if (s) s = put(root);
      return s ? setRoot(root.address) : s;
    }
    Frame& parent = (*path)[d - 1];
    const size_t c = parent.at;
    parent.node.insert(c, upKey, upRec);
    parent.node.children.insert(parent.node.children.begin() + long(c) + 1, right.address);
  }
  return Status::ok();
}

Status Tree::erase(std::string_view key, uint32_t recNo) {
  Path path;
  bool found = false;
  Status s = descend(key, recNo, &path, &found);
  if (!s) return s;
  if (!found) return Status::error(StatusCode::NotFound, QStringLiteral("인덱스에 없는 항목입니다."));
  std::string afterKey(key);
  uint32_t afterRec = recNo;
  if (!path.back().node.leaf) {
    // A branch entry gives way to its successor, the first entry of the
    // leftmost leaf to its right.
    const size_t d = path.size() - 1;
    const size_t i = path[d].at;
    path[d].at = i + 1;
    uint32_t address = path[d].node.children[i + 1];
    std::string prev(path[d].node.key(i));
    for (;;) {
      Frame f;
      s = load(address, prev, path.size(), &f);
      if (!s) return s;
      const bool leaf = f.node.leaf;
      address = leaf ? 0 : f.node.children[0];
      path.push_back(std::move(f));
      if (leaf) break;
    }
    Node& leaf = path.back().node;
    if (leaf.count() == 0) return corruptNsx();
    path[d].node.set(i, leaf.key(0), leaf.recs[0]);
    path.back().prev = leaf.key(0);
    afterKey = leaf.key(0);
    afterRec = leaf.recs[0];
    leaf.erase(0);
    s = put(path[d]);
    if (!s) return s;
  } else {
    path.back().node.erase(path.back().at);
  }
  // A leaf packed full may outgrow its page when an entry's neighbours
  // come to lean on each other: it then splits.
  s = splitUp(&path);
  const Frame& leaf = path.back();
  if (!s || leaf.node.count() > 0 || leaf.node.root) return s;
  return rebalance(afterKey, afterRec);
}

Status Tree::rebalance(std::string_view key, uint32_t recNo) {
  for (int round = 0; round < kRepairRounds; ++round) {
    Path path;
    Status s = descend(key, recNo, &path, nullptr);
    if (!s) return s;
    if (!path[0].node.leaf && path[0].node.count() == 0) {
      s = collapseRoot(&path[0]);
      if (!s) return s;
      continue;
    }
    size_t d = 1;
    while (d < path.size() && path[d].node.count() > 0) ++d;
    if (d == path.size()) return Status::ok();
    s = mend(&path, d);
    if (!s) return s;
  }
  return corruptNsx();
}

Status Tree::collapseRoot(Frame* root) {
  Frame child;
  Page page;
  Status s = store_->read(root->node.children[0], page.data());
  if (s) s = decodeNode(page.data(), format(), std::string_view(), &child.node);
  if (!s) return s;
  if (child.node.root) return corruptNsx();
  child.address = root->node.children[0];
  child.node.root = true;
  s = put(child);
  if (s) s = setRoot(child.address);
  if (s) s = store_->release(root->address);
  return s;
}

Status Tree::mend(Path* path, size_t d) {
  const Frame& parent = (*path)[d - 1];
  Neighbour n;
  n.left = parent.at > 0;
  n.sep = n.left ? parent.at - 1 : 0;
  const size_t other = n.left ? parent.at - 1 : 1;
  Status s = load(parent.node.children[other], prevOfChild(parent.node, parent.prev, other), d, &n.page);
  if (!s) return s;
  if (n.page.node.leaf != (*path)[d].node.leaf) return corruptNsx();
  return n.page.node.leaf ? mendLeaf(path, d, &n) : mendBranch(path, d, &n);
}

Status Tree::mendLeaf(Path* path, size_t d, Neighbour* n) {
  Frame& leaf = (*path)[d];
  Frame& parent = (*path)[d - 1];
  Node& up = parent.node;
  const size_t j = parent.at;
  const bool left = n->left;
  const size_t sep = n->sep;
  Frame& x = n->page;
  if (x.node.count() == 0) return corruptNsx();
  Status s;
  Node merged = left ? x.node : leaf.node;
  const Node& from = left ? leaf.node : x.node;
  merged.insert(merged.count(), up.key(sep), up.recs[sep]);
  merged.keyBytes += from.keyBytes;
  merged.recs.insert(merged.recs.end(), from.recs.begin(), from.recs.end());
  if (fits(merged, format())) {
    Frame& kept = left ? x : leaf;
    const uint32_t gone = up.children[j + (left ? 0 : 1)];
    kept.node = std::move(merged);
    up.erase(sep);
    up.children.erase(up.children.begin() + long(left ? j : 1));
    s = put(kept);
    if (s) s = put(parent);
    if (s) s = store_->release(gone);
    return s;
  }
  // The neighbour is full: the separator comes down into the empty leaf and
  // the neighbour's nearest entry takes its place.
  const size_t near = left ? x.node.count() - 1 : 0;
  (left ? leaf : x).prev = x.node.key(near);
  leaf.node.insert(0, up.key(sep), up.recs[sep]);
  up.set(sep, x.node.key(near), x.node.recs[near]);
  x.node.erase(near);
  s = put(x);
  if (s) s = put(leaf);
  if (s) s = put(parent);
  return s;
}

Status Tree::mendBranch(Path* path, size_t d, Neighbour* beside) {
  Frame& branch = (*path)[d];
  Frame& parent = (*path)[d - 1];
  Node& up = parent.node;
  Node& b = branch.node;
  const bool left = beside->left;
  const size_t sep = beside->sep;
  const size_t j = parent.at;
  Frame& x = beside->page;
  Node& n = x.node;
  Status s;
  if (n.count() + 1 <= size_t(branchCapacity(format().length))) {
    if (left) {
      n.insert(n.count(), up.key(sep), up.recs[sep]);
      n.children.push_back(b.children[0]);
    } else {
      n.insert(0, up.key(sep), up.recs[sep]);
      n.children.insert(n.children.begin(), b.children[0]);
    }
    const uint32_t gone = branch.address;
    up.erase(sep);
    up.children.erase(up.children.begin() + long(left ? j : 0));
    s = put(x);
    if (s) s = put(parent);
    if (s) s = store_->release(gone);
    return s;
  }
  if (left) {
    b.insert(0, up.key(sep), up.recs[sep]);
    b.children.insert(b.children.begin(), n.children.back());
    up.set(sep, n.key(n.count() - 1), n.recs.back());
    n.erase(n.count() - 1);
    n.children.pop_back();
  } else {
    b.insert(0, up.key(sep), up.recs[sep]);
    b.children.push_back(n.children[0]);
    up.set(sep, n.key(0), n.recs[0]);
    n.erase(0);
    n.children.erase(n.children.begin());
  }
  s = put(x);
  if (s) s = put(branch);
  if (s) s = put(parent);
  return s;
}

Status Tree::pagesUnder(uint32_t root, std::vector<uint32_t>* out) const {
  std::vector<std::pair<uint32_t, size_t>> todo{{root, 0}};
  std::unordered_set<uint32_t> seen;
  Page page;
  while (!todo.empty()) {
    const auto [address, depth] = todo.back();
    todo.pop_back();
    // A page reached twice would enter the free chain twice.
    if (depth >= size_t(kMaxDepth) || !seen.insert(address).second) return corruptNsx();
    Status s = store_->read(address, page.data());
    if (!s) return s;
    out->push_back(address);
    if (uint8_t(page[0]) & kLeafBit) continue;
    Node n;
    s = decodeNode(page.data(), format(), std::string_view(), &n);
    if (!s) return s;
    for (uint32_t c : n.children) todo.emplace_back(c, depth + 1);
  }
  return Status::ok();
}

Status Tree::build(const std::vector<Entry>& sorted) {
  std::vector<uint32_t> old;
  const bool freeOld = pagesUnder(header_.root, &old).isOk();
  Status s = writeTree(sorted);
  for (size_t i = 0; s && freeOld && i < old.size(); ++i) s = store_->release(old[i]);
  return s;
}

Status Tree::writeTree(const std::vector<Entry>& sorted) {
  ordered_.fill(0);
  const KeyFormat f = format();
  SortedKeys keys;
  keys.width = f.length;
  keys.keys.reserve(sorted.size() * size_t(f.length));
  keys.recNos.reserve(sorted.size());
  uint32_t most = 0;
  for (const Entry& e : sorted) {
    if (e.key.size() != size_t(f.length)) return corruptNsx();
    keys.keys.insert(keys.keys.end(), e.key.begin(), e.key.end());
    keys.recNos.push_back(e.recNo);
    most = std::max(most, e.recNo);
  }
  SortedKeysSource source(&keys);
  BulkTree bulk;
  Status s = BulkTree::pack(&source, f, recordWidthFor(most), &bulk);
  if (!s) return s;
  std::vector<uint32_t> addresses(bulk.pageCount());
  for (size_t i = 0; s && i < addresses.size(); ++i) s = store_->allocate(&addresses[i]);
  if (s) {
    s = bulk.encodePages(addresses,
                         [&](size_t i, const char* page) { return store_->write(addresses[i], page); });
  }
  return s ? setRoot(addresses.back()) : s;
}

// What a range count carries down: the pages seen (a page reached twice
// means a loop or a shared child) and the depth of the leaves.
struct Tree::Counting {
  std::unordered_set<uint32_t> seen;
  size_t leafDepth = 0;
  uint64_t count = 0;

  bool firstVisit(uint32_t address) { return seen.insert(address).second; }
  // True when a leaf at `depth` stands as deep as every other.
  bool leafAt(size_t depth) {
    if (leafDepth == 0) leafDepth = depth + 1;
    return leafDepth == depth + 1;
  }
};

Status Tree::countRange(std::string_view low, std::string_view high, uint64_t* count) const {
  const size_t length = size_t(header_.keyLength);
  const Bound lo = prefixBound(low, length, false);
  const Bound hi = prefixBound(high, length, true);
  Counting c;
  Status s = countUnder(header_.root, std::string(), 0, lo.key.empty() ? nullptr : &lo,
                        hi.key.empty() ? nullptr : &hi, &c);
  *count = s ? c.count : 0;
  return s;
}

Status Tree::countUnder(uint32_t address, const std::string& prev, size_t depth, const Bound* lo,
                        const Bound* hi, Counting* c) const {
  if (lo == nullptr && hi == nullptr) return countWhole(address, depth, c);
  if (!c->firstVisit(address)) return corruptNsx();
  std::shared_ptr<const Node> node;
  Status s = loadNode(address, prev, depth, &node);
  if (!s) return s;
  const Node& n = *node;
  const size_t from = lo ? firstReached(n, *lo) : 0;
  const size_t to = hi ? firstReached(n, *hi) : n.count();
  if (n.leaf) {
    if (!c->leafAt(depth)) return corruptNsx();
    if (to > from) c->count += to - from;
    return Status::ok();
  }
  // Children from..to hold what lies between the entries around them: the
  // outer two reach past a bound, the ones between lie wholly inside.
  if (from > to) return Status::ok();
  if (from == to) return countUnder(n.children[from], prevOfChild(n, prev, from), depth + 1, lo, hi, c);
  c->count += to - from;
  s = countUnder(n.children[from], prevOfChild(n, prev, from), depth + 1, lo, nullptr, c);
  if (s) s = countChildren(std::span(n.children).subspan(from + 1, to - from - 1), depth + 1, c);
  if (s) s = countUnder(n.children[to], prevOfChild(n, prev, to), depth + 1, nullptr, hi, c);
  return s;
}

Status Tree::countWhole(uint32_t address, size_t depth, Counting* c) const {
  if (depth >= size_t(kMaxDepth) || !c->firstVisit(address)) return corruptNsx();
  Page page;
  Status s = store_->read(address, page.data());
  if (!s) return s;
  const uint8_t type = uint8_t(page[0]);
  if (type > (kRootBit | kLeafBit) || ((type & kRootBit) != 0) != (depth == 0)) return corruptNsx();
  const size_t count = loadU16(page.data() + 2);
  if (type & kLeafBit) {
    const size_t width = uint8_t(page[1]);
    const size_t end = loadU16(page.data() + 4);
    // Only the root leaf may be empty; each entry takes at least its record
    // number and length byte.
    if (!c->leafAt(depth) || width < 1 || width > 4 || end > kPageSize || (count == 0 && depth > 0) ||
        end < kLeafHeader + count * (width + 1)) {
      return corruptNsx();
    }
    c->count += count;
    return Status::ok();
  }
  if (count > size_t(branchCapacity(header_.keyLength))) return corruptNsx();
  c->count += count;
  const size_t entry = size_t(header_.keyLength) + 8;
  std::vector<uint32_t> children(count + 1);
  for (size_t i = 0; i <= count; ++i) {
    children[i] = loadU32(page.data() + (i == 0 ? 4 : kBranchHeader + (i - 1) * entry));
  }
  return countChildren(children, depth + 1, c);
}

Status Tree::countChildren(std::span<const uint32_t> children, size_t depth, Counting* c) const {
  Status s;
  for (size_t i = 0; s && i < children.size(); ++i) {
    store_->prefetch(children.subspan(i));
    s = children[i] == 0 ? corruptNsx() : countWhole(children[i], depth, c);
  }
  return s;
}

Status Cursor::visit(uint32_t address, const std::string& prev, size_t depth, Tree::Visit* out) const {
  out->address = address;
  out->prev = prev;
  out->at = 0;
  return tree_->loadNode(address, prev, depth, &out->node);
}

Status Cursor::down(uint32_t address, std::string prev, bool leftmost) {
  for (;;) {
    const size_t depth = path_.size();
    Tree::Visit& f = path_.push();
    Status s = visit(address, prev, depth, &f);
    if (!s) {
      path_.pop();
      return s;
    }
    const size_t n = f.node->count();
    if (f.node->leaf) {
      if (n == 0) {
        // Only an empty tag has an empty leaf, its root.
        path_.clear();
        return depth == 0 ? Status::ok() : corruptNsx();
      }
      f.at = leftmost ? 0 : n - 1;
      return Status::ok();
    }
    f.at = leftmost ? 0 : n;
    address = f.node->children[f.at];
    prev = prevOfChild(*f.node, f.prev, f.at);
  }
}

Status Cursor::checkAdvance(bool forward) {
  if (!valid() || !hasLast_) return Status::ok();
  const int c = compareEntry(key(), recNo(), lastKey_, lastRec_);
  if (forward ? c > 0 : c < 0) return Status::ok();
  path_.clear();
  return corruptNsx();
}

void Cursor::noteLeaving() {
  lastKey_ = key();
  lastRec_ = recNo();
  hasLast_ = true;
}

Status Cursor::stepInLeaf(bool forward) {
  Tree::Visit& t = path_.back();
  const Node& n = *t.node;
  const size_t to = forward ? t.at + 1 : t.at - 1;
  const int c = compareEntry(n.key(to), n.recs[to], n.key(t.at), n.recs[t.at]);
  if (forward ? c <= 0 : c >= 0) {
    path_.clear();
    return corruptNsx();
  }
  t.at = to;
  return Status::ok();
}

Status Cursor::first() {
  path_.clear();
  hasLast_ = false;
  Status s = down(tree_->header().root, std::string(), true);
  return s ? checkAdvance(true) : s;
}

Status Cursor::last() {
  path_.clear();
  hasLast_ = false;
  Status s = down(tree_->header().root, std::string(), false);
  return s ? checkAdvance(false) : s;
}

Status Cursor::seek(std::string_view key, uint32_t recNo) { return seekTo(Bound{key, recNo, false, false}); }

Status Cursor::seekPrefix(std::string_view prefix, bool after) {
  return seekTo(prefixBound(prefix, size_t(tree_->header().keyLength), after));
}

Status Cursor::seekTo(const Bound& bound) {
  hasLast_ = false;
  uint32_t address = tree_->header().root;
  std::string prev;
  // The frames of the place before are loaded over, not made anew: a cursor
  // seeking again and again keeps their buffers.
  path_.clear();
  for (size_t depth = 0;; ++depth) {
    Tree::Visit& f = path_.push();
    Status s = visit(address, prev, depth, &f);
    if (!s) {
      path_.clear();
      return s;
    }
    const Node& n = *f.node;
    const size_t i = firstReached(n, bound);
    f.at = i;
    // A branch entry equal to a whole (key, record) target is the first to
    // reach it: nothing under its left child does.
    const bool exact = !bound.prefix && !bound.after && equalAt(n, i, bound.key, bound.recNo);
    if (exact || (n.leaf && i < n.count())) return checkAdvance(true);
    if (n.leaf) {
      if (n.count() == 0) {
        path_.clear();
        return depth == 0 ? Status::ok() : corruptNsx();
      }
      // Past this leaf's last entry: the entry after it, up the path.
      f.at = n.count() - 1;
      s = checkAdvance(true);
      return s ? next() : s;
    }
    address = n.children[i];
    prev = prevOfChild(n, f.prev, i);
  }
}

Status Cursor::next() {
  if (!valid()) return Status::ok();
  Tree::Visit& t = path_.back();
  if (t.node->leaf && t.at + 1 < t.node->count()) return stepInLeaf(true);
  noteLeaving();
  if (!t.node->leaf) {
    t.at += 1;
    tree_->store_->prefetch(std::span(t.node->children).subspan(t.at));
    Status s = down(t.node->children[t.at], std::string(t.node->key(t.at - 1)), true);
    if (!s) return s;
  } else {
    path_.pop();
    while (!path_.empty() && path_.back().at >= path_.back().node->count()) path_.pop();
  }
  return checkAdvance(true);
}

Status Cursor::prev() {
  if (!valid()) return Status::ok();
  Tree::Visit& t = path_.back();
  if (t.node->leaf && t.at > 0) return stepInLeaf(false);
  noteLeaving();
  if (!t.node->leaf) {
    tree_->store_->prefetch(std::span(t.node->children).first(t.at + 1), true);
    Status s = down(t.node->children[t.at], prevOfChild(*t.node, t.prev, t.at), false);
    if (!s) return s;
  } else {
    path_.pop();
    while (!path_.empty() && path_.back().at == 0) path_.pop();
    if (!path_.empty()) path_.back().at -= 1;
  }
  return checkAdvance(false);
}

}  // namespace xb::nsx
