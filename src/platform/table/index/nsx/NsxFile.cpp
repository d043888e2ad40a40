// Page I/O, the free chain and the header of an NSX file.
#include "platform/table/index/nsx/NsxFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "platform/table/Coding.h"
#include "platform/table/index/nsx/NsxNode.h"
#include "platform/table/locks/LockScheme.h"

namespace xb::nsx {

namespace {

// Where the header page keeps the file end.
constexpr size_t kFileEndField = 10;
// How long an open waits for a writer to finish before it reads the header.
constexpr std::chrono::milliseconds kHeaderWait{10000};
// How many times an open follows a file replaced while it waited.
constexpr int kReopens = 3;
// How many entries of a change's pages and nodes are kept for the next
// changes: more than an append of a row with a dozen tags writes.
constexpr size_t kSpareEntries = 64;

// map[key], its entry taken from `spare` when it is new and one is there.
template <typename Map>
typename Map::mapped_type& entryOf(Map& map, std::vector<typename Map::node_type>& spare,
                                   typename Map::key_type key) {
  if (auto it = map.find(key); it != map.end()) return it->second;
  if (spare.empty()) return map[key];
  typename Map::node_type entry = std::move(spare.back());
  spare.pop_back();
  entry.key() = key;
  return map.insert(std::move(entry)).position->second;
}

// Empties `map`, up to kSpareEntries of its entries into `spare`.
template <typename Map>
void emptyInto(Map& map, std::vector<typename Map::node_type>& spare) {
  while (!map.empty() && spare.size() < kSpareEntries) spare.push_back(map.extract(map.begin()));
  map.clear();
}

}  // namespace

Status NsxFile::open(const std::filesystem::path& path, NsxFile* out, bool readOnly) {
  for (int attempt = 0;; ++attempt) {
    NsxFile f;
    Status s = FileHandle::openExisting(path, readOnly, &f.file_);
    if (s) s = f.besideRollback(path);
    // Under the lock: a writer's header write is never read half-done.
    if (s) s = f.lock(false, kHeaderWait);
    if (s) {
      s = f.refresh();
      f.unlock();
    }
    // Waiting for the lock, the file may have been replaced by a rebuild
    // (its header marked so): the one at the path now is the index.
    if (s.code() == StatusCode::Corrupt && attempt < kReopens && !f.stillAtPath()) continue;
    if (!s) return s;
    *out = std::move(f);
    return Status::ok();
  }
}

Status NsxFile::create(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                       NsxFile* out) {
  if (tags.size() > size_t(kMaxTags)) return corruptNsx();
  NsxFile f;
  Status s = FileHandle::open(path, true, &f.file_);
  if (!s) return s;
  f.header_ = FileHeader{};
  f.header_.fileEnd = uint32_t(kPageSize) * uint32_t(1 + 2 * tags.size());
  std::string bytes(kPageSize * (1 + 2 * tags.size()), '\0');
  for (size_t i = 0; i < tags.size(); ++i) {
    const uint32_t at = uint32_t(kPageSize * (1 + 2 * i));
    f.header_.tags.push_back({tags[i].name, at});
    TagHeader h = tags[i].header;
    h.root = at + uint32_t(kPageSize);
    encodeTagHeader(h, bytes.data() + at);
    Node empty;
    empty.root = true;
    encodeNode(empty, h.format(), bytes.data() + h.root);
  }
  encodeFileHeader(f.header_, bytes.data());
  s = f.file_.writeAt(0, bytes);
  if (s) s = f.besideRollback(path);
  if (!s) return s;
  *out = std::move(f);
  return Status::ok();
}

Status NsxFile::besideRollback(const std::filesystem::path& path) {
  headerView_.map(file_.fd(), kPageSize);
  rollbackPath_ = siblingFile(path, "NSJ");
  return openRollback(false);
}

void NsxFile::close() {
  if (held_ == Held::Change) abandonChange();
  unlock();
  held_ = Held::Nothing;
  headerView_.unmap();
  file_.close();
  rollback_.close();
  cache_.clear();
  headerKnown_ = false;
  dirty_ = false;
}

Status NsxFile::tag(size_t i, TagHeader* out, uint32_t* address, bool* treeLost) {
  if (treeLost) *treeLost = false;
  if (i >= header_.tags.size()) return corruptNsx();
  *address = header_.tags[i].header;
  Page page;
  Status s = read(*address, page.data());
  if (s) s = decodeTagHeader(std::string_view(page.data(), kPageSize), out);
  if (s && !validAddress(out->root)) {
    if (treeLost) *treeLost = true;
    s = corruptNsx();
  }
  return s;
}

uint64_t NsxFile::offsetOf(uint32_t address) const {
  return header_.large ? uint64_t(address) * kPageSize : uint64_t(address);
}

bool NsxFile::stillAtPath(uint64_t* size) const {
  struct stat st {};
  if (::stat(file_.path().c_str(), &st) != 0 || uint64_t(st.st_ino) != file_.inode()) return false;
  if (size) *size = uint64_t(st.st_size);
  return true;
}

bool NsxFile::validAddress(uint32_t address) const {
  if (address == 0 || address == kNoPage) return false;
  if (!header_.large && address % kPageSize != 0) return false;
  return offsetOf(address) + kPageSize <= offsetOf(header_.fileEnd);
}

Status NsxFile::read(uint32_t address, char* page) {
  const char* at = nullptr;
  Status s = pageAt(address, page, &at);
  if (s && at != page) std::memcpy(page, at, kPageSize);
  return s;
}

Status NsxFile::view(uint32_t address, Page* scratch, const char** page) {
  return pageAt(address, scratch->data(), page);
}

Status NsxFile::decode(uint32_t address, KeyFormat f, std::string_view prev,
                       std::shared_ptr<const Node>* out) {
  if (!validAddress(address)) return corruptNsx();
  if (!pending_.empty() && pending_.count(address)) {
    if ((*out = pendingNode(address, f, prev))) return Status::ok();
    return PageStore::decode(address, f, prev, out);
  }
  if (auto kept = cache_.decoded(address, f, prev)) {
    *out = std::move(kept);
    return Status::ok();
  }
  Page scratch;
  const char* page = nullptr;
  Status s = pageAt(address, scratch.data(), &page);
  if (!s) return s;
  std::shared_ptr<Node> node = cache_.spareNode();
  s = decodeNode(page, f, prev, node.get());
  if (!s) return s;
  // pageAt() kept the bytes decoded: the node stays beside them.
  cache_.keepDecoded(address, f, prev, node);
  *out = std::move(node);
  return Status::ok();
}

std::shared_ptr<const Node> NsxFile::pendingNode(uint32_t address, KeyFormat f,
                                                 std::string_view prev) const {
  const auto known = pendingNodes_.find(address);
  if (known == pendingNodes_.end() || known->second.format.length != f.length ||
      known->second.format.pad != f.pad ||
      (known->second.node->leaf && known->second.prev != prev)) {
    return nullptr;
  }
  return known->second.node;
}

Status NsxFile::decodeUnkept(uint32_t address, KeyFormat f, std::string_view prev, Node* scratch,
                             std::shared_ptr<const Node>* kept, bool* held) {
  kept->reset();
  *held = false;
  if (!validAddress(address)) return corruptNsx();
  if (const auto mine = pending_.find(address); mine != pending_.end()) {
    *held = true;
    *kept = pendingNode(address, f, prev);
    return *kept ? Status::ok() : decodeNode(mine->second.data(), f, prev, scratch);
  }
  *kept = cache_.decoded(address, f, prev);
  *held = *kept || cache_.contains(address);
  if (*kept) return Status::ok();
  Page page;
  const char* bytes = nullptr;
  Status s = pageAt(address, page.data(), &bytes);
  return s ? decodeNode(bytes, f, prev, scratch) : s;
}

Status NsxFile::pageAt(uint32_t address, char* page, const char** out) {
  if (!validAddress(address)) return corruptNsx();
  if (auto mine = pending_.find(address); mine != pending_.end()) {
    *out = mine->second.data();
    return Status::ok();
  }
  if (const char* kept = cache_.find(address)) {
    *out = kept;
    return Status::ok();
  }
  *out = page;
  if (cachedOnly_) return Status::error(StatusCode::LockBusy, QString());
  if (optimistic_) {
    if (Status s = lockForMiss(); !s) return s;
  }
  Status s = file_.readAt(offsetOf(address), kPageSize, page);
  if (!s) return s.code() == StatusCode::Corrupt ? corruptNsx() : s;
  keep(address, page);
  return Status::ok();
}

void NsxFile::prefetch(std::span<const uint32_t> addresses, bool backward) {
  if (cachedOnly_) return;
  const auto held = [&](uint32_t a) {
    return !validAddress(a) || pending_.count(a) || cache_.contains(a);
  };
  // Only the pages side by side in the file with the one needed first are
  // read, in one read: a page apart from them costs a read of its own
  // whenever it is read, and the pass may never need it.
  const int64_t step = backward ? -int64_t(pageStep()) : int64_t(pageStep());
  std::array<uint32_t, PageCache::kRunPages> wanted;
  size_t n = 0;
  for (size_t i = 0; i < addresses.size() && n < wanted.size(); ++i) {
    const uint32_t a = addresses[backward ? addresses.size() - 1 - i : i];
    if (held(a) || (n > 0 && int64_t(a) != int64_t(wanted[n - 1]) + step)) break;
    wanted[n++] = a;
  }
  if (n < 2) return;
  if (optimistic_ && !lockForMiss()) return;
  if (backward) std::reverse(wanted.begin(), wanted.begin() + long(n));
  char* run = cache_.newRun();
  if (file_.readAt(offsetOf(wanted[0]), n * kPageSize, run)) cache_.runHolds(wanted.data(), n);
}

void NsxFile::keep(uint32_t address, const char* page) { cache_.keep(address, page); }

Status NsxFile::write(uint32_t address, const char* page) {
  if (!validAddress(address)) return corruptNsx();
  if (held_ == Held::Change) {
    std::memcpy(pendingPage(address).data(), page, kPageSize);
    pendingNodes_.erase(address);
    return Status::ok();
  }
  Status s = file_.writeAt(offsetOf(address), std::string_view(page, kPageSize));
  if (!s) {
    cache_.drop(address);
    return s;
  }
  keep(address, page);
  dirty_ = true;
  return Status::ok();
}

Status NsxFile::writeDecoded(uint32_t address, const char* page, KeyFormat f, std::string_view prev,
                             std::shared_ptr<Node> node) {
  Status s = write(address, page);
  if (s && held_ == Held::Change) {
    PendingNode& known = entryOf(pendingNodes_, spareNodes_, address);
    known.format = f;
    known.prev.assign(prev);
    known.node = std::move(node);
  }
  return s;
}

Page& NsxFile::pendingPage(uint32_t address) { return entryOf(pending_, sparePages_, address); }

void NsxFile::forgetPending() {
  emptyInto(pending_, sparePages_);
  // A spare entry holds no node: the cache may hand its buffers out again.
  for (auto& [address, known] : pendingNodes_) known.node.reset();
  emptyInto(pendingNodes_, spareNodes_);
  tableEnd_.reset();
}

Status NsxFile::allocate(uint32_t* address) {
  dirty_ = true;
  if (header_.freeHead != kNoPage) {
    Page page;
    Status s = read(header_.freeHead, page.data());
    if (!s) return s;
    if (uint8_t(page[0]) != kFreeMark) return corruptNsx();
    *address = header_.freeHead;
    uint32_t next = loadU32(page.data() + 6);
    if (next == 0) next = kNoPage;
    // A chain leading out of the file or back to this page would hand out
    // pages in use; freeHeadHolds() catches longer loops.
    if (next == *address || (next != kNoPage && !validAddress(next))) return corruptNsx();
    header_.freeHead = next;
    return Status::ok();
  }
  if (uint64_t(header_.fileEnd) + pageStep() > 0xFFFFFFFFull) {
    return Status::error(StatusCode::IoError, QStringLiteral("인덱스 파일이 너무 큽니다."));
  }
  *address = header_.fileEnd;
  header_.fileEnd += pageStep();
  return Status::ok();
}

Status NsxFile::release(uint32_t address) {
  Page page{};
  page[0] = char(kFreeMark);
  storeU32(page.data() + 6, header_.freeHead);
  Status s = write(address, page.data());
  if (s) header_.freeHead = address;
  return s;
}

Status NsxFile::freeHeadHolds() {
  if (header_.freeHead == kNoPage) return Status::ok();
  Page scratch;
  const char* page = nullptr;
  Status s = pageAt(header_.freeHead, scratch.data(), &page);
  if (s && uint8_t(page[0]) != kFreeMark) s = corruptNsx();
  return s;
}

Status NsxFile::commit() {
  if (held_ == Held::Change) return misuse();
  if (!dirty_) return Status::ok();
  if (Status s = freeHeadHolds(); !s) return s;
  moveCounterOn(&header_);
  Page page;
  encodeFileHeader(header_, page.data());
  Status s = file_.writeAt(0, std::string_view(page.data(), kPageSize));
  if (s) dirty_ = false;
  headerBytes_ = page;
  headerKnown_ = s.isOk();
  return s;
}

bool NsxFile::lastLook(const Page& page) const {
  // A zero file end stands for the file's length, which may have moved.
  return headerKnown_ && page == headerBytes_ && loadU32(page.data() + kFileEndField) != 0;
}

Status NsxFile::readHeaderPage(Page* page) {
  if (headerView_.copy(0, kPageSize, page->data())) return Status::ok();
  Status s = file_.readAt(0, kPageSize, page->data());
  return !s && s.code() == StatusCode::Corrupt ? corruptNsx() : s;
}

Status NsxFile::refresh(bool* moved) {
  Page page;
  Status s = readHeaderPage(&page);
  if (!s) return s;
  // Most looks find the header as it was: no decoding then.
  if (!dirty_ && lastLook(page)) {
    if (moved) *moved = false;
    dirty_ = false;
    return Status::ok();
  }
  FileHeader h;
  s = decodeFileHeader(std::string_view(page.data(), kPageSize), &h);
  if (!s) return s;
  if (h.fileEnd == 0) {
    // Another engine reads a zero end as "the file's length".
    uint64_t size = 0;
    s = file_.size(&size);
    if (!s) return s;
    h.fileEnd = uint32_t(h.large ? size / kPageSize : size / kPageSize * kPageSize);
  }
  const auto rounds = [](const FileHeader& x) { return x.note ? x.note->rounds : 0; };
  const bool changed = h.counter != header_.counter || rounds(h) != rounds(header_) ||
                       h.freeHead != header_.freeHead || h.fileEnd != header_.fileEnd ||
                       h.tags.size() != header_.tags.size();
  if (changed) cache_.clear();
  if (moved) *moved = changed;
  header_ = std::move(h);
  headerBytes_ = page;
  headerKnown_ = true;
  dirty_ = false;
  return Status::ok();
}

Status NsxFile::lock(bool exclusive, std::chrono::milliseconds timeout) {
  const auto kind = exclusive ? locks::Kind::Exclusive : locks::Kind::Shared;
  if (!locks::lockWaiting(file_.fd(), kIndexLockOffset, 1, kind, timeout, locks::Turn::Holding)) {
    return Status::error(StatusCode::LockBusy, QStringLiteral("인덱스 파일을 잠글 수 없습니다."));
  }
  locked_ = true;
  return Status::ok();
}

void NsxFile::unlock() {
  if (!locked_ || !file_.isOpen()) return;
  locks::unlock(file_.fd(), kIndexLockOffset, 1);
  locked_ = false;
}

}  // namespace xb::nsx
