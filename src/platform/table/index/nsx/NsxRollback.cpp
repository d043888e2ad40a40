// The rollback file's bytes, the test of whether a found one belongs to
// these files, and the writing back of its before-images.
#include "platform/table/index/nsx/NsxRollback.h"

#include <algorithm>

#include "platform/table/Coding.h"

namespace xb::nsx {

namespace {

// Each constant from here to kEntryHead describes bytes already on disk, so changing one makes
// decodeRollback() refuse or misread rollbacks left by an earlier run.
constexpr std::string_view kMagic = "NSXUNDO1";
constexpr size_t kHeaderSize = 64;
// Magic, length and check take 8 bytes each, so the checked part starts at 24. The check cannot
// cover its own field, and this start lets both fields be filled in last.
constexpr size_t kCheckedFrom = 24;
// Kind (1), offset (8) and byte count (4) stand before every entry's bytes.
constexpr size_t kEntryHead = 13;
// Far more than a change of a few pages and rows writes: a larger length
// field is damage, not an image to read.
constexpr uint64_t kMaxLength = uint64_t(1) << 30;
// The smallest write a disk makes whole: a page written when the power
// went may hold some sectors of the new page and some of the old.
constexpr size_t kSector = 512;

// Whether every sector of `now` is that of `before` or of `after`.
bool sectorsOf(std::string_view now, std::string_view before, std::string_view after) {
  // An image without headerWritten ends here, since an empty `after` never matches the size of a
  // real page.
  if (now.size() != before.size() || now.size() != after.size()) return false;
  for (size_t at = 0; at < now.size(); at += kSector) {
    const std::string_view sector = now.substr(at, kSector);
    if (sector != before.substr(at, kSector) && sector != after.substr(at, kSector)) return false;
  }
  return true;
}

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

}  // namespace

uint64_t bytesCheck(std::string_view bytes) {
  // Four independent lanes over 32-byte blocks keep the multiplier busy:
  // a change's images are checked on every write of it.
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
  uint64_t a = kOdd, b = kOdd ^ 1, c = kOdd ^ 2, d = kOdd ^ 3;
  const char* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 32; p += 32, n -= 32) {
    a = (a ^ loadU64(p)) * kMul;
    b = (b ^ loadU64(p + 8)) * kMul;
    c = (c ^ loadU64(p + 16)) * kMul;
    d = (d ^ loadU64(p + 24)) * kMul;
  }
  // The added 1, 2 and 3 keep two lanes that reach the same state from cancelling out under the
  // xor.
  uint64_t h = mix(a) ^ mix(b + 1) ^ mix(c + 2) ^ mix(d + 3);
  // Takes the 0 to 31 bytes the blocks left over: 70 bytes make two blocks and 6 single steps.
  for (; n > 0; ++p, --n) h = (h ^ uint8_t(*p)) * 0x100000001b3ull;
  return mix(h ^ bytes.size());
}

std::string encodeRollback(const RollbackImage& image) {
  std::string out;
  encodeRollback(image, &out);
  return out;
}

void encodeRollback(const RollbackImage& image, std::string* into) {
  // Sized at once: a change's images run to some ten pages.
  size_t size = kHeaderSize;
  for (const BeforeImage& b : image.images) size += kEntryHead + b.bytes.size();
  if (!image.headerWritten.empty()) size += kEntryHead + image.headerWritten.size();
  std::string& out = *into;
  out.reserve(size);
  out = kMagic;
  out.resize(kCheckedFrom, '\0');  // length and check, known at the end
  // Five fields of 8 bytes fill 24 to 64, exactly kHeaderSize. decodeRollback() reads them in this
  // same order.
  for (uint64_t v : {image.indexInode, image.tableInode, image.indexSize, image.tableSize,
                     image.headerAfter}) {
    putU64(&out, v);
  }
  auto entry = [&out](uint8_t kind, uint64_t offset, std::string_view bytes) {
    out.push_back(char(kind));
    putU64(&out, offset);
    putU32(&out, uint32_t(bytes.size()));
    out += bytes;
  };
  for (const BeforeImage& b : image.images) entry(uint8_t(b.target), b.offset, b.bytes);
  if (!image.headerWritten.empty()) entry(kHeaderAfterEntry, 0, image.headerWritten);
  // The owner entry uses its offset field for the place of the mark. The name carries its own
  // length, and the mark is whatever follows it.
  if (!image.owner.file.empty()) {
    const std::string name = image.owner.file.generic_string();
    std::string bytes;
    putU16(&bytes, uint16_t(name.size()));
    entry(kOwnerEntry, image.owner.offset, bytes + name + image.owner.mark);
  }
  std::string lengthAndCheck;
  // Both values need the finished entries. The length leaves the header out: a single image of 512
  // bytes gives 13 + 512 = 525.
  putU64(&lengthAndCheck, out.size() - kHeaderSize);
  putU64(&lengthAndCheck, bytesCheck(std::string_view(out).substr(kCheckedFrom)));
  out.replace(kMagic.size(), lengthAndCheck.size(), lengthAndCheck);
}

bool decodeRollback(std::string_view bytes, RollbackImage* out) {
  ByteReader r(bytes);
  if (r.bytes(kMagic.size()) != kMagic) return false;
  const uint64_t length = r.u64();
  const uint64_t check = r.u64();
  // The min() keeps the subtraction from wrapping: for 40 bytes it leaves 0 available, so any
  // length is refused. Bytes beyond the length are accepted, because store() does not cut off the
  // tail of a longer image written before.
  if (length == 0 || length > bytes.size() - std::min(bytes.size(), kHeaderSize)) return false;
  const std::string_view whole = bytes.substr(0, size_t(kHeaderSize + length));
  if (bytesCheck(whole.substr(kCheckedFrom)) != check) return false;
  RollbackImage image;
  image.indexInode = r.u64();
  image.tableInode = r.u64();
  image.indexSize = r.u64();
  image.tableSize = r.u64();
  image.headerAfter = r.u64();
  ByteReader entries(whole.substr(kHeaderSize));
  while (entries.remaining() >= kEntryHead) {
    BeforeImage b;
    const uint8_t kind = entries.u8();
    if (kind > kOwnerEntry) return false;
    // For kinds 2 and 3 this value is no named Target, but the branches below use those entries
    // up, so only kinds 0 and 1 reach image.images.
    b.target = Target(kind);
    b.offset = entries.u64();
    b.bytes = std::string(entries.bytes(entries.u32()));
    if (entries.failed()) return false;
    if (kind == kOwnerEntry) {
      ByteReader owner(b.bytes);
      const std::string_view name = owner.bytes(owner.u16());
      // A second owner entry or an empty name makes the whole image invalid, not just that entry.
      if (owner.failed() || name.empty() || !image.owner.file.empty()) return false;
      image.owner = {std::string(name), b.offset, std::string(owner.bytes(owner.remaining()))};
    } else if (kind == kHeaderAfterEntry) {
      image.headerWritten = std::move(b.bytes);
    } else {
      image.images.push_back(std::move(b));
    }
  }
  // The loop stops with fewer than 13 bytes left, so a remainder here means the entries do not
  // fill the stated length exactly.
  if (entries.remaining() != 0 || r.failed()) return false;
  *out = std::move(image);
  return true;
}

RollbackFit fitOf(const RollbackImage& image, uint64_t indexInode, std::string_view headerNow,
                  uint64_t tableInode, bool ownerEnded) {
  if (image.indexInode != indexInode) return RollbackFit::Discard;
  if (ownerEnded) {
    const auto header = std::find_if(
        image.images.begin(), image.images.end(),
        [](const BeforeImage& b) { return b.target == Target::Index && b.offset == 0; });
    if (header == image.images.end() || header->bytes != headerNow) return RollbackFit::Discard;
  }
  // Must come before the inode comparison, which would otherwise take a table that is not at hand
  // (0) for a replaced one and discard the image.
  if (image.tableInode != 0 && tableInode == 0) return RollbackFit::NeedTable;
  if (image.tableInode != 0 && image.tableInode != tableInode) return RollbackFit::Discard;
  // The header page was written whole. What follows handles a header not yet written, or written
  // only in part.
  if (bytesCheck(headerNow) == image.headerAfter) return RollbackFit::Apply;
  for (const BeforeImage& b : image.images) {
    if (b.target != Target::Index || b.offset != 0) continue;
    const bool ours = b.bytes == headerNow || sectorsOf(headerNow, b.bytes, image.headerWritten);
    return ours ? RollbackFit::Apply : RollbackFit::Outdated;
  }
  return RollbackFit::Outdated;
}

Status takeBack(const RollbackImage& image, const FileHandle& index, const FileHandle* table) {
  const BeforeImage* header = nullptr;
  for (const BeforeImage& b : image.images) {
    if (b.target == Target::Index && b.offset == 0) {
      // Set aside for last: a stop before then leaves the header as fitOf() judged it, and one
      // during its write leaves sectors of the two pages fitOf() accepts, so the next run can
      // start over.
      header = &b;
      continue;
    }
    const FileHandle* file = b.target == Target::Index ? &index : table;
    if (!file) return Status::error(StatusCode::NotOpen, QStringLiteral("표 파일이 열려 있지 않습니다."));
    if (Status s = file->writeAt(b.offset, b.bytes); !s) return s;
  }
  if (header) {
    if (Status s = index.writeAt(0, header->bytes); !s) return s;
  }
  // With tableInode 0 the table's slot is null, so its length is left alone even when a table was
  // passed in.
  const std::pair<const FileHandle*, uint64_t> lengths[] = {
      {&index, image.indexSize}, {image.tableInode != 0 ? table : nullptr, image.tableSize}};
  for (auto [file, before] : lengths) {
    if (!file) continue;
    uint64_t now = 0;
    if (Status s = file->size(&now); !s) return s;
    // Only growth is undone: a file of 8192 bytes before and 9216 now is cut to 8192, while one no
    // longer than before stays as it is.
    if (now <= before) continue;
    if (Status s = file->truncate(before); !s) return s;
  }
  return Status::ok();
}

Status RollbackFile::open(const std::filesystem::path& path, bool create, bool readOnly) {
  close();
  Status s = FileHandle::openExisting(path, readOnly, &file_);
  if (s.code() == StatusCode::NotFound && create) {
    s = FileHandle::open(path, true, &file_);
    // A file's name lives in its folder, so the folder is synced too. A bare file name has an
    // empty parent path, hence ".".
    if (s) s = syncFolder(path.parent_path().empty() ? "." : path.parent_path());
  }
  return s;
}

void RollbackFile::close() {
  head_.unmap();
  // Lets hot() try a mapping again for the next file opened.
  headTried_ = false;
  file_.close();
}

Status RollbackFile::hot(bool* out) {
  // Just the magic and the length field, enough to tell whether a change is left without checking
  // that it is whole.
  char head[16];
  size_t got = sizeof head;
  if (!head_.copy(0, sizeof head, head)) {
    Status s = file_.readSome(0, sizeof head, head, &got);
    if (!s) return s;
    // The file is cut to nothing only when made: once it holds the
    // head, the mapping lasts.
    if (got == sizeof head && !headTried_) {
      // Set before the attempt, so a mapping that fails is not tried again at every lock; reads
      // serve until close().
      headTried_ = true;
      head_.map(file_.fd(), sizeof head);
    }
  }
  *out = got == sizeof head && std::string_view(head, kMagic.size()) == kMagic &&
         loadU64(head + 8) != 0;
  return Status::ok();
}

Status RollbackFile::load(RollbackImage* out, bool* whole) const {
  *whole = false;
  char head[kHeaderSize];
  size_t got = 0;
  Status s = file_.readSome(0, kHeaderSize, head, &got);
  // A file shorter than the header is no error: the status is ok and *whole stays false.
  if (!s || got < kHeaderSize) return s;
  const uint64_t length = loadU64(head + 8);
  // Tested before the buffer is allocated, since the length has not been checked yet at this
  // point.
  if (length == 0 || length > kMaxLength) return Status::ok();
  std::string bytes(size_t(kHeaderSize + length), '\0');
  s = file_.readSome(0, bytes.size(), bytes.data(), &got);
  if (!s || got < bytes.size()) return s;
  *whole = decodeRollback(bytes, out);
  return Status::ok();
}

Status RollbackFile::store(const RollbackImage& image) const {
  // The shared buffer is changed although the method is const, so two store() calls on one object
  // must not overlap.
  encodeRollback(image, &encoded_);
  return file_.writeAt(0, encoded_);
}

// The magic and the file's length stay, so a mapping made by hot() remains usable and shows length
// 0 from then on.
Status RollbackFile::clear() const {
  // The check goes too: a later image torn right after its length field
  // would otherwise read as this one, whole.
  return file_.writeAt(kMagic.size(), std::string(kCheckedFrom - kMagic.size(), '\0'));
}

}  // namespace xb::nsx
