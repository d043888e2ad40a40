// Encoding and decoding of the .NSX header, catalogue and journal entries.
#include "platform/table/index/IndexFormat.h"

#include "platform/table/Coding.h"

namespace xb {

namespace {

uint32_t fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) {
    h ^= uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

uint32_t journalCheck(uint32_t recNo, JournalKind kind) {
  return (recNo * 0x9E3779B1u) ^ uint32_t(kind) ^ 0x5A5A0000u;
}

void putText(std::string* out, const std::string& text) {
  putU16(out, uint16_t(std::min<size_t>(text.size(), 0xFFFF)));
  out->append(text, 0, std::min<size_t>(text.size(), 0xFFFF));
}

}  // namespace

Status corruptIndex() {
  return Status::error(StatusCode::Corrupt, QStringLiteral("인덱스 파일이 손상되었습니다."));
}

std::string encodeIndexHeader(const IndexHeader& h) {
  std::string out(kIndexSignature);
  putU32(&out, kIndexVersion);
  putU32(&out, h.tagCount);
  putU64(&out, h.stamp);
  putU32(&out, h.rows);
  putU32(&out, 0);
  putU64(&out, h.snapshotLength);
  putU64(&out, h.generation);
  putU32(&out, fnv1a(out));
  out.append(kIndexHeaderSize - out.size(), '\0');
  return out;
}

Status decodeIndexHeader(std::string_view bytes, IndexHeader* out) {
  if (bytes.size() < kIndexHeaderSize) return corruptIndex();
  ByteReader r(bytes);
  std::string_view sig = r.bytes(kIndexSignature.size());
  uint32_t version = r.u32();
  out->tagCount = r.u32();
  out->stamp = r.u64();
  out->rows = r.u32();
  r.u32();
  out->snapshotLength = r.u64();
  out->generation = r.u64();
  uint32_t check = r.u32();
  if (r.failed() || sig != kIndexSignature || version != kIndexVersion ||
      check != fnv1a(bytes.substr(0, 48)) || out->tagCount > 4096) {
    return corruptIndex();
  }
  return Status::ok();
}

std::string encodeCatalogue(const std::vector<IndexTagEntry>& tags) {
  std::string out;
  for (const IndexTagEntry& t : tags) {
    out.push_back(char((t.def.descending ? 1 : 0) | (t.def.unique ? 2 : 0)));
    putText(&out, t.def.name);
    putText(&out, t.def.key);
    putText(&out, t.def.condition);
    putU32(&out, t.width);
  }
  return out;
}

Status decodeCatalogue(std::string_view bytes, uint32_t tagCount,
                       std::vector<IndexTagEntry>* out, size_t* consumed) {
  ByteReader r(bytes);
  out->clear();
  for (uint32_t i = 0; i < tagCount && !r.failed(); ++i) {
    IndexTagEntry t;
    uint8_t flags = r.u8();
    t.def.descending = (flags & 1) != 0;
    t.def.unique = (flags & 2) != 0;
    t.def.name = std::string(r.bytes(r.u16()));
    t.def.key = std::string(r.bytes(r.u16()));
    t.def.condition = std::string(r.bytes(r.u16()));
    t.width = r.u32();
    if (t.width == 0 || t.width > 4096) return corruptIndex();
    out->push_back(std::move(t));
  }
  if (r.failed()) return corruptIndex();
  *consumed = r.offset();
  return Status::ok();
}

std::string encodeJournalEntry(uint32_t recNo, JournalKind kind) {
  std::string out;
  putU32(&out, recNo);
  putU32(&out, journalCheck(recNo, kind));
  return out;
}

bool decodeJournalEntry(std::string_view bytes, uint32_t* recNo, JournalKind* kind) {
  if (bytes.size() < kJournalEntrySize) return false;
  *recNo = loadU32(bytes.data());
  uint32_t check = loadU32(bytes.data() + 4);
  for (JournalKind k : {JournalKind::Begin, JournalKind::Done, JournalKind::Replaced}) {
    if (check == journalCheck(*recNo, k)) {
      *kind = k;
      return true;
    }
  }
  return false;
}

}  // namespace xb
