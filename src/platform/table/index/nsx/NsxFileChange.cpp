// Reads and changes under the file's lock, and the order of writes that
// makes a change of pages and table bytes land all or nothing.
#include "platform/table/index/nsx/NsxFile.h"

#include "platform/table/ChangeOwner.h"
#include "platform/table/Coding.h"
#include "platform/table/locks/LockScheme.h"

namespace xb::nsx {

namespace {

std::string_view bytesOf(const Page& page) { return std::string_view(page.data(), kPageSize); }

// What every writer's header write moves on: the update counter and, in
// the page's last two bytes, how often this engine's writers took it round.
uint32_t writesMark(const Page& header) {
  return loadU16(header.data() + 4) | uint32_t(loadU16(header.data() + kPageSize - 2)) << 16;
}

}  // namespace

Status NsxFile::misuse() const {
  return Status::error(StatusCode::InvalidArgument,
                       QStringLiteral("인덱스 파일을 이미 읽거나 바꾸는 중입니다."));
}

std::filesystem::path NsxFile::besideIndex() const {
  const std::filesystem::path folder = rollbackPath_.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

Status NsxFile::openRollback(bool create) {
  if (rollback_.isOpen()) return Status::ok();
  Page header;
  Status s = readHeaderPage(&header);
  if (!s) return s;
  const uint32_t look = writesMark(header);
  // Still none: every writer that makes one moves the counter first.
  if (!create && rollbackMissingAt_ == look) return Status::ok();
  s = rollback_.open(rollbackPath_, false, file_.readOnly());
  if (s.code() != StatusCode::NotFound) return s;
  // None yet: no change was ever begun beside this index, nothing to take back.
  rollbackMissingAt_ = look;
  if (!create) return Status::ok();
  s = rollback_.open(rollbackPath_, true);
  return s ? announceRollback(header) : s;
}

Status NsxFile::announceRollback(const Page& header) {
  FileHeader h;
  // A header that does not decode fails the change's own look at it.
  if (!decodeFileHeader(std::string_view(header.data(), kPageSize), &h)) return Status::ok();
  moveCounterOn(&h);
  Page page;
  encodeFileHeader(h, page.data());
  // Only the counter moves: a torn write still reads as one header. On the
  // disk before a change's before-image of the header is, which is this
  // page: a power cut may otherwise leave the older one there, which no
  // rollback knows for ours.
  Status s = file_.writeAt(0, bytesOf(page));
  return s ? file_.sync() : s;
}

Status NsxFile::beginChange(std::chrono::milliseconds timeout, bool* moved) {
  return begin(true, timeout, moved);
}

Status NsxFile::beginReplacing(std::chrono::milliseconds timeout) {
  return begin(true, timeout, nullptr, true);
}

Status NsxFile::leftBehind(ChangeLeft why) {
  changeLeft_ = why;
  return Status::error(StatusCode::Corrupt,
                       QStringLiteral("중단된 인덱스 변경을 되돌릴 수 없습니다."));
}

Status NsxFile::beginRead(std::chrono::milliseconds timeout, bool* moved) {
  return begin(false, timeout, moved);
}

Status NsxFile::beginOptimisticRead(std::chrono::milliseconds timeout, bool* begun) {
  *begun = false;
  if (held_ != Held::Nothing || optimistic_ || !file_.isOpen()) return misuse();
  if (dirty_) return Status::ok();
  Page page;
  Status s = readHeaderPage(&page);
  if (!s || !lastLook(page)) return s;
  optimistic_ = true;
  optimisticWait_ = timeout;
  *begun = true;
  return s;
}

Status NsxFile::lockForMiss() {
  const Status changed = Status::error(StatusCode::LockBusy, QString());
  Status s = lock(false, optimisticWait_);
  if (!s) return s;
  bool hot = false;
  s = openRollback(false);
  if (s && rollback_.isOpen()) s = rollback_.hot(&hot);
  Page page;
  if (s && !hot) s = readHeaderPage(&page);
  if (!s || hot || !lastLook(page)) {
    unlock();
    return s ? changed : s;
  }
  optimistic_ = false;
  held_ = Held::Read;
  return Status::ok();
}

Status NsxFile::begin(bool exclusive, std::chrono::milliseconds timeout, bool* moved,
                      bool replacing) {
  if (held_ != Held::Nothing || !file_.isOpen()) return misuse();
  Status s = lock(exclusive, timeout);
  if (!s) return s;
  changeLeft_ = ChangeLeft::None;
  bool hot = false;
  bool tookBack = false;
  s = openRollback(exclusive);
  if (s && rollback_.isOpen()) s = rollback_.hot(&hot);
  // A file replaced at its path is followed by the caller (Corrupt, as its
  // header reads once the replacing rebuild marked it): it must neither
  // change nor take back what a writer of the new file left.
  uint64_t size = 0;
  if (s && (exclusive || hot) && !stillAtPath(&size)) s = corruptNsx();
  sizeAtBegin_.reset();
  if (s && exclusive && !hot) sizeAtBegin_ = size;
  if (s && hot && file_.readOnly()) {
    s = leftBehind(ChangeLeft::ReadOnly);
  } else if (s && hot && !exclusive) {
    // Only the exclusive lock lets us write back; then it turns shared in
    // place, so no writer comes between.
    unlock();
    s = lock(true, timeout);
    if (s) s = takeBackHot(&tookBack, replacing);
    if (s && !locks::tryLock(file_.fd(), kIndexLockOffset, 1, locks::Kind::Shared)) {
      s = Status::error(StatusCode::LockBusy, QStringLiteral("인덱스 파일을 잠글 수 없습니다."));
    }
  } else if (s && hot) {
    s = takeBackHot(&tookBack, replacing);
  }
  if (s) s = refresh(moved);
  if (!s) {
    unlock();
    return s;
  }
  if (moved && tookBack) *moved = true;
  held_ = exclusive ? Held::Change : Held::Read;
  before_ = header_;
  return Status::ok();
}

bool NsxFile::changeMayBeLeft() {
  bool hot = true;
  return !rollback_.isOpen() || !rollback_.hot(&hot) || hot;
}

Status NsxFile::takeBackHot(bool* tookBack, bool replacing) {
  RollbackImage image;
  bool whole = false;
  Status s = rollback_.load(&image, &whole);
  if (!s) return s;
  if (whole) {
    Page now{};
    size_t got = 0;
    s = file_.readSome(0, kPageSize, now.data(), &got);
    if (!s) return s;
    const uint64_t tableInode = table_ && table_->isOpen() ? table_->inode() : 0;
    const bool ownerEnded = !image.owner.file.empty() && !ownerWorks(besideIndex(), image.owner);
    switch (
        fitOf(image, file_.inode(), std::string_view(now.data(), got), tableInode, ownerEnded)) {
      case RollbackFit::Apply:
        // On the disk before the images go: taken back again otherwise.
        s = takeBack(image, file_, table_);
        if (s && image.tableInode != 0) s = table_->sync();
        if (s) s = file_.sync();
        if (!s) return s;
        cache_.clear();
        headerKnown_ = false;
        *tookBack = true;
        break;
      case RollbackFit::NeedTable:
        return Status::error(StatusCode::NotOpen,
                             QStringLiteral("중단된 인덱스 변경을 되돌리려면 표 파일이 필요합니다."));
      case RollbackFit::Discard:
        break;
      case RollbackFit::Outdated:
        // Kept until a new file replaces this one, so that whoever comes
        // first after a failed rebuild still knows to make it.
        return replacing ? Status::ok() : leftBehind(ChangeLeft::WrittenOver);
    }
  }
  return rollback_.clear();
}

Status NsxFile::endChange(const std::vector<TableWrite>& tableWrites, WriteAhead* ahead) {
  if (held_ != Held::Change) return misuse();
  FileHeader next = header_;
  moveCounterOn(&next);
  Page page;
  encodeFileHeader(next, page.data());
  // A free chain gone round into pages in use is never written down.
  Status s = header_.freeHead == before_.freeHead ? Status::ok() : freeHeadHolds();
  if (s) s = writeChange(tableWrites, page, ahead);
  if (s) {
    for (const auto& [address, bytes] : pending_) keep(address, bytes.data());
    for (auto& [address, known] : pendingNodes_) cache_.keepDecoded(address, known.format, known.prev, std::move(known.node));
    header_ = std::move(next);
    headerBytes_ = page;
    headerKnown_ = true;
  } else {
    // What the file holds now is known only to the next look.
    cache_.clear();
    header_ = before_;
    headerKnown_ = false;
  }
  forgetPending();
  dirty_ = false;
  held_ = Held::Nothing;
  unlock();
  return s;
}

void NsxFile::abandonChange() {
  if (held_ != Held::Change) return;
  forgetPending();
  header_ = before_;
  dirty_ = false;
  held_ = Held::Nothing;
  unlock();
}

Status NsxFile::markReplaced() {
  if (held_ != Held::Change) return misuse();
  forgetPending();
  Page zero{};
  Status s = file_.writeAt(0, bytesOf(zero));
  cache_.clear();
  headerKnown_ = false;
  return s;
}

Status NsxFile::unmarkReplaced() {
  if (held_ != Held::Change) return misuse();
  return file_.writeAt(0, bytesOf(headerBytes_));
}

void NsxFile::endRead() {
  optimistic_ = false;
  if (held_ != Held::Read) return;
  held_ = Held::Nothing;
  unlock();
}

Status NsxFile::writeChange(const std::vector<TableWrite>& tableWrites, const Page& header,
                            WriteAhead* ahead) {
  // Only the counter moves: a torn header write still reads as one header.
  // It is on the disk before the next change's before-image of the header
  // is (see announceRollback()).
  if (pending_.empty() && tableWrites.empty()) {
    Status s = file_.writeAt(0, bytesOf(header));
    return s ? flushChange(false, ahead) : s;
  }
  RollbackImage& image = changeImage_;
  Status s = beforeImages(tableWrites, header, &image);
  if (!s) return s;
  // The write-ahead order, so that the folder's machine losing its power at
  // any instant leaves the change whole, or taken back by the next to lock
  // the file: the before-images on the disk before any byte they guard is
  // written (the system may write those out at any moment), and the change
  // on the disk before the images are emptied or replaced by the next
  // change's. The emptying itself reaches the disk with the next change's
  // images or with the flush of the table's files by whoever commits on
  // this change: until then the change may still be taken back whole. The
  // caller's record (`ahead`) goes to the disk with the images: an image
  // that names its owner (ChangeOwner.h) is dropped once the owner ended,
  // and whoever ends it learns from that record which index to settle
  // first, so the record is on the disk before any byte the image guards.
  s = rollback_.store(image);
  if (s) s = rollback_.sync(ahead);
  if (!s) {
    (void)rollback_.clear();  // a torn image fails its check anyway
    return s;
  }
  s = writeInPlace(tableWrites, header);
  if (s) s = flushChange(!tableWrites.empty(), nullptr);  // `ahead` went with the images
  if (s) s = rollback_.clear();
  if (s) return s;
  // Left hot when this fails too: the next to lock the file takes it back.
  if (takeBack(image, file_, table_)) (void)rollback_.clear();
  return s;
}

Status NsxFile::flushChange(bool table, WriteAhead* ahead) const {
  std::vector<const FileHandle*> files{&file_};
  if (table) files.push_back(table_);
  return ahead ? ahead->flushWith(std::move(files)) : FileHandle::syncTogether(files);
}

Status NsxFile::beforeImages(const std::vector<TableWrite>& tableWrites, const Page& header,
                             RollbackImage* out) {
  out->indexInode = file_.inode();
  out->owner = ChangeOwner();
  if (const ChangeOwner& owner = currentChangeOwner(); !owner.file.empty()) {
    namespace fs = std::filesystem;
    out->owner = owner;
    std::error_code ec;
    out->owner.file = fs::absolute(owner.file, ec)
                          .lexically_normal()
                          .lexically_relative(fs::absolute(besideIndex(), ec).lexically_normal());
  }
  out->headerAfter = bytesCheck(bytesOf(header));
  out->headerWritten.assign(bytesOf(header));
  out->tableInode = 0;
  out->tableSize = 0;
  Status s;
  if (sizeAtBegin_)
    out->indexSize = *sizeAtBegin_;
  else
    s = file_.size(&out->indexSize);
  if (!s) return s;
  if (!tableWrites.empty()) {
    if (!table_ || !table_->isOpen()) {
      return Status::error(StatusCode::NotOpen, QStringLiteral("표 파일이 열려 있지 않습니다."));
    }
    out->tableInode = table_->inode();
    if (tableEnd_)
      out->tableSize = tableEnd_->length;
    else
      s = table_->size(&out->tableSize);
    if (!s) return s;
  }
  // The images go into the buffers of the last change's, kept: a page's
  // image is a kilobyte of memory to find each time.
  size_t used = 0;
  auto image = [&](Target target, uint64_t offset, size_t size) -> BeforeImage& {
    if (used == out->images.size()) out->images.emplace_back();
    BeforeImage& b = out->images[used++];
    b.target = target;
    b.offset = offset;
    b.bytes.resize(size);
    return b;
  };
  for (const TableWrite& w : tableWrites) {
    // Bytes past the table's end have no before-image: the length goes back.
    if (w.offset >= out->tableSize) continue;
    BeforeImage& b = image(Target::Table, w.offset,
                           size_t(std::min<uint64_t>(w.bytes.size(), out->tableSize - w.offset)));
    // Bytes below the table's length as a read would give them.
    if (tableEnd_ && b.offset >= tableEnd_->from)
      b.bytes.assign(tableEnd_->bytes, size_t(b.offset - tableEnd_->from), b.bytes.size());
    else if (!tableView_ || !tableView_->copy(b.offset, b.bytes.size(), b.bytes.data()))
      s = table_->readAt(b.offset, b.bytes.size(), b.bytes.data());
    if (!s) return s;
  }
  for (const auto& [address, bytes] : pending_) {
    const uint64_t offset = offsetOf(address);
    if (offset >= out->indexSize) continue;  // a new page: the length goes back
    BeforeImage& b = image(Target::Index, offset, kPageSize);
    // The cache holds pages as on disk: the change keeps its own apart.
    if (const char* kept = cache_.find(address)) {
      std::memcpy(b.bytes.data(), kept, kPageSize);
    } else if (s = file_.readAt(b.offset, kPageSize, b.bytes.data()); !s) {
      return s;
    }
  }
  image(Target::Index, 0, kPageSize).bytes.assign(bytesOf(headerBytes_));
  out->images.resize(used);
  return Status::ok();
}

Status NsxFile::writeInPlace(const std::vector<TableWrite>& tableWrites, const Page& header) const {
  // Every write in one batch: the images on the disk guard them all, in
  // whatever order they land.
  std::vector<FileHandle::WritePiece> pieces;
  pieces.reserve(tableWrites.size() + pending_.size() + 1);
  for (const TableWrite& w : tableWrites) pieces.push_back({table_, w.offset, w.bytes});
  for (const auto& [address, bytes] : pending_) pieces.push_back({&file_, offsetOf(address), bytesOf(bytes)});
  pieces.push_back({&file_, 0, bytesOf(header)});
  return FileHandle::writeEach(pieces);
}

}  // namespace xb::nsx
