// Encoding and bounds-checked decoding of the unit-of-work intent file.
#include "data/units/IntentFormat.h"

#include <algorithm>

#include "platform/table/Coding.h"

namespace data::intent {

namespace {

uint32_t fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which
  // would give the same record another check. The product wraps modulo 2^32.
  for (char c : bytes) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// Reads every field first and tests the reader once: a length running past the payload shows as
// failed(), bytes left over as remaining(). On false *out may be partly filled, so decode() drops
// it.
bool decodePayload(std::string_view payload, Record* out) {
  xb::ByteReader in(payload);
  const uint8_t kind = in.u8();
  out->recNo = in.u32();
  out->table = std::string(in.bytes(in.u16()));
  out->before = std::string(in.bytes(in.u32()));
  out->after = std::string(in.bytes(in.u32()));
  if (in.failed() || in.remaining() != 0) return false;
  if (kind < uint8_t(Kind::Update) || kind > uint8_t(Kind::Unit)) return false;
  out->kind = Kind(kind);
  if (out->kind == Kind::Unit)
    return out->recNo != 0 && out->table.empty() && out->before.empty() && out->after.empty();
  if (out->kind == Kind::Undone)
    return out->recNo != 0 && safeName(out->table) && out->before.empty() && out->after.empty();
  // An append has no earlier row, while an update or a remove must carry one to be put back. An
  // update with an empty before-image gives false == true and is refused.
  const bool appended = out->kind == Kind::Append;
  return out->recNo != 0 && safeName(out->table) && !out->after.empty() &&
         appended == out->before.empty();
}

}  // namespace

bool safeName(std::string_view name) {
  // No '\\' either: names are resolved as the office's paths, which part
  // folders at it too.
  constexpr std::string_view kNever("\\\0", 2);
  if (name.empty() || name.front() == '/' || name.find_first_of(kNever) != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second round starts
  // at 2, finds an empty part and refuses the name.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string encodeHeader() { return std::string(kMagic); }

// The field order must stay that of decodePayload(). A unit mark has a payload of 1 + 4 + 2 + 4 +
// 4 = 15 bytes, so it takes 23 in the file.
std::string encodeRecord(const Record& r) {
  std::string payload;
  payload.push_back(char(r.kind));
  xb::putU32(&payload, r.recNo);
  xb::putU16(&payload, uint16_t(r.table.size()));
  payload += r.table;
  xb::putU32(&payload, uint32_t(r.before.size()));
  payload += r.before;
  xb::putU32(&payload, uint32_t(r.after.size()));
  payload += r.after;
  std::string out;
  xb::putU32(&out, uint32_t(payload.size()));
  xb::putU32(&out, fnv1a(payload));
  return out + payload;
}

// The table name goes along because decodePayload() refuses an undone mark without a safe one.
Record undoneMark(uint32_t index, const Record& undone) {
  return {Kind::Undone, index, undone.table, {}, {}};
}

Record unitMark(uint32_t serial) { return {Kind::Unit, serial, {}, {}, {}}; }

// Indexes count change records only and keep their value when others are erased: a unit mark, two
// changes and an undone mark for 2 leave the first change, with index 1.
bool pendingChanges(const std::vector<Record>& records, std::vector<Pending>* pending) {
  pending->clear();
  uint32_t changes = 0;
  for (const Record& r : records) {
    if (r.kind == Kind::Unit) continue;
    if (r.kind != Kind::Undone) {
      pending->push_back({++changes, r});
      continue;
    }
    if (r.recNo > changes) return false;
    // A second mark for the same change finds nothing to erase and alters nothing.
    auto named = std::find_if(pending->begin(), pending->end(),
                              [&](const Pending& p) { return p.index == r.recNo; });
    if (named != pending->end()) pending->erase(named);
  }
  return true;
}

Decoded decode(std::string_view file, std::vector<Record>* records, bool* tornTail) {
  records->clear();
  *tornTail = false;
  if (file.size() < kMagic.size()) {
    *tornTail = !file.empty();
    return kMagic.substr(0, file.size()) == file ? Decoded::Ok : Decoded::Foreign;
  }
  if (file.substr(0, kMagic.size()) == std::string(kMagic.size(), '\0')) {
    *tornTail = true;  // the first write never reached the disk
    return Decoded::Ok;
  }
  if (file.substr(0, kMagic.size()) != kMagic) return Decoded::Foreign;
  xb::ByteReader in(file.substr(kMagic.size()));
  while (in.remaining() > 0) {
    if (in.remaining() < 8) {
      *tornTail = true;
      return Decoded::Ok;
    }
    const uint32_t length = in.u32();
    const uint32_t check = in.u32();
    // No record is empty: a hole where the last write's start never
    // reached the disk, though bytes further on did (its check too, when a
    // sector's end falls between the two).
    if (length == 0) {
      *tornTail = true;
      return Decoded::Ok;
    }
    // Tested before the remaining size, so that an impossible length counts as damage and not as a
    // torn tail.
    if (length > kMaxPayload) return Decoded::Foreign;
    if (length > in.remaining()) {
      *tornTail = true;
      return Decoded::Ok;
    }
    const std::string_view payload = in.bytes(length);
    const bool last = in.remaining() == 0;
    Record r;
    // Only the last record can be torn, so a wrong check with bytes after it means damage.
    if (fnv1a(payload) != check) {
      if (!last) return Decoded::Foreign;
      *tornTail = true;
      return Decoded::Ok;
    }
    // The check matched, so the payload is as it was written; one that still does not decode is
    // foreign even in last place.
    if (!decodePayload(payload, &r)) return Decoded::Foreign;
    records->push_back(std::move(r));
  }
  return Decoded::Ok;
}

}  // namespace data::intent
