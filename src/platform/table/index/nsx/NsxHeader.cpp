// Byte layout of the file header and tag header pages.
#include "platform/table/index/nsx/NsxHeader.h"

#include <algorithm>
#include <cstring>

#include "platform/table/Coding.h"

namespace xb::nsx {

namespace {

// Slot i starts at 14 + 16 * i, right behind the fixed fields, so the 50th slot ends at byte 814,
// short of the note at 1000.
constexpr size_t kDirectory = 14;
constexpr size_t kSlotSize = 16;
// Eleven name bytes and a zero, then the tag header's address in the slot's last four bytes.
constexpr size_t kSlotName = 12;
constexpr size_t kKeyText = 14;
constexpr size_t kForText = kKeyText + kExpressionField;

// The text ends at the first zero byte. A field filled to its last byte has none: find() then
// gives npos and substr() takes the whole field.
std::string textField(std::string_view page, size_t at, size_t size) {
  std::string_view field = page.substr(at, size);
  return std::string(field.substr(0, field.find('\0')));
}

// 0x0002 is a second code for numeric keys, which decodeTagHeader() turns into KeyType::Numeric.
bool knownKeyType(uint16_t t) {
  return t == uint16_t(KeyType::Character) || t == uint16_t(KeyType::Numeric) || t == 0x0002 ||
         t == uint16_t(KeyType::Date) || t == uint16_t(KeyType::Timestamp) ||
         t == uint16_t(KeyType::Logical);
}

}  // namespace

// This engine's note: its mark, the row count, the counter, the table's
// stamp, the deleted rows plus one (zero: not known, as notes written
// before it was kept read) and the counter's rounds, in the header page's
// unused bytes.
constexpr size_t kNoteAt = 1000;
constexpr char kNoteMark[4] = {'P', 'L', 'M', 'R'};

// Fields are stored as they are read, so on Corrupt *out may be half filled.
Status decodeFileHeader(std::string_view page, FileHeader* out) {
  const char* p = page.data();
  uint8_t sig = uint8_t(p[0]);
  uint16_t count = loadU16(p + 2);
  if ((sig != kSignature && sig != kLargeSignature) || p[1] != 0 || count > kMaxTags) {
    return corruptNsx();
  }
  out->large = sig == kLargeSignature;
  out->counter = loadU16(p + 4);
  out->freeHead = loadU32(p + 6);
  // Address 0 is the header page itself and can't be a free page, so it reads as an empty free
  // list.
  if (out->freeHead == 0) out->freeHead = kNoPage;
  out->fileEnd = loadU32(p + 10);
  out->tags.clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirectory + i * kSlotSize;
    TagSlot slot{textField(page, at, kSlotName), loadU32(p + at + kSlotName)};
    // A tag can't have page 0 as its header, and its name must begin with a byte above the blank
    // (0x20).
    if (slot.header == 0 || slot.name.empty() || uint8_t(slot.name[0]) <= 0x20) return corruptNsx();
    out->tags.push_back(std::move(slot));
  }
  out->note.reset();
  if (std::memcmp(p + kNoteAt, kNoteMark, sizeof kNoteMark) == 0) {
    // Counted from the mark: rows at 4, counter at 8, stamp at 10, deleted at 18, rounds at 22.
    // The note ends exactly at byte 1024.
    out->note = TableNote{loadU32(p + kNoteAt + 4), loadU64(p + kNoteAt + 10),
                          loadU16(p + kNoteAt + 8), std::nullopt};
    out->note->rounds = loadU16(p + kNoteAt + 22);
    if (const uint32_t deleted = loadU32(p + kNoteAt + 18); deleted != 0) {
      // A stored 1 means no deleted rows, a stored 6 means five; 0 leaves the count unknown.
      out->note->deleted = deleted - 1;
    }
  }
  return Status::ok();
}

// The page is zeroed first, so short names end in zeros and a header without a note leaves no old
// mark behind.
void encodeFileHeader(const FileHeader& h, char* p) {
  std::memset(p, 0, kPageSize);
  p[0] = char(h.large ? kLargeSignature : kSignature);
  storeU16(p + 2, uint16_t(h.tags.size()));
  storeU16(p + 4, h.counter);
  storeU32(p + 6, h.freeHead);
  storeU32(p + 10, h.fileEnd);
  for (size_t i = 0; i < h.tags.size() && i < size_t(kMaxTags); ++i) {
    const size_t at = kDirectory + i * kSlotSize;
    std::memcpy(p + at, h.tags[i].name.data(), std::min<size_t>(h.tags[i].name.size(), kMaxTagName));
    storeU32(p + at + kSlotName, h.tags[i].header);
  }
  if (h.note) {
    std::memcpy(p + kNoteAt, kNoteMark, sizeof kNoteMark);
    storeU32(p + kNoteAt + 4, h.note->rows);
    // Taken from the header and not from h.note->counter, so a note matches the file's counter
    // whenever it is written.
    storeU16(p + kNoteAt + 8, h.counter);
    storeU32(p + kNoteAt + 10, uint32_t(h.note->stamp));
    storeU32(p + kNoteAt + 14, uint32_t(h.note->stamp >> 32));
    storeU32(p + kNoteAt + 18, h.note->deleted ? *h.note->deleted + 1 : 0);
    storeU16(p + kNoteAt + 22, h.note->rounds);
  }
}

Status decodeTagHeader(std::string_view page, TagHeader* out) {
  const char* p = page.data();
  uint16_t type = loadU16(p + 6);
  uint16_t length = loadU16(p + 8);
  uint16_t unique = loadU16(p + 10);
  uint16_t descending = loadU16(p + 12);
  if (uint8_t(p[0]) != kSignature || !knownKeyType(type) || length < 1 || length > kMaxKeyLength ||
      unique > 1 || descending > 1 || uint8_t(p[kKeyText]) < 0x20) {
    return corruptNsx();
  }
  out->modeFlags = uint8_t(p[1]);
  out->root = loadU32(p + 2);
  // The second numeric code is lost here: encodeTagHeader() writes such a tag back as 0x0008.
  out->type = type == 0x0002 ? KeyType::Numeric : KeyType(type);
  out->keyLength = length;
  out->unique = unique == 1;
  out->descending = descending == 1;
  out->key = textField(page, kKeyText, kExpressionField);
  out->condition = uint8_t(p[kForText]) >= 0x20 ? textField(page, kForText, kExpressionField) : "";
  // Tested on the type stored above, so a tag with code 0x0002 must have 8-byte keys too.
  const bool fixedEight = out->type == KeyType::Numeric || out->type == KeyType::Date ||
                          out->type == KeyType::Timestamp;
  // The root is bounded by the file it lies in (NsxFile::tag()).
  if ((fixedEight && length != 8) ||
      (out->type == KeyType::Logical && length != 1)) {
    return corruptNsx();
  }
  return Status::ok();
}

void encodeTagHeader(const TagHeader& h, char* p) {
  std::memset(p, 0, kPageSize);
  p[0] = char(kSignature);
  p[1] = char(h.modeFlags);
  storeU32(p + 2, h.root);
  storeU16(p + 6, uint16_t(h.type));
  storeU16(p + 8, uint16_t(h.keyLength));
  storeU16(p + 10, h.unique ? 1 : 0);
  storeU16(p + 12, h.descending ? 1 : 0);
  // A text of the full 256 bytes is stored without a closing zero, which textField() can read;
  // longer text is cut off.
  std::memcpy(p + kKeyText, h.key.data(), std::min(h.key.size(), kExpressionField));
  std::memcpy(p + kForText, h.condition.data(), std::min(h.condition.size(), kExpressionField));
}

void storeTagRoot(char* page, uint32_t root) { storeU32(page + 2, root); }

// The sum wraps at 65,536, and a wrap shows as a smaller value. From 0 the counter goes to 0x8001
// with no new round, then to 0x0002 with rounds one higher. Without a note only the counter moves.
void moveCounterOn(FileHeader* h) {
  const uint16_t before = h->counter;
  h->counter = uint16_t(before + kCounterStep);
  if (!h->note) return;
  h->note->counter = h->counter;  // as the page holds it
  if (h->counter < before) h->note->rounds = uint16_t(h->note->rounds + 1);
}

}  // namespace xb::nsx
