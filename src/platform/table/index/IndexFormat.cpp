// The tag list of an index in this engine's earlier private layout.
#include "platform/table/index/IndexFormat.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/table/Coding.h"
#include "platform/table/FileHandle.h"

namespace xb {

namespace {

// Recovers the tag definitions from an index in the earlier layout. readEarlierLayoutTags()
// accepts the header only if signature, version, tag count and fnv1a() checksum all fit, then
// decodes the tags one after another. ByteReader remembers a read past the end, so failure is
// tested after groups of reads.
constexpr std::string_view kSignature{"PELMNSX\x1A", 8};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 64;

uint32_t fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise sign-extend
    // and disturb the upper 24 bits.
    h ^= uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

bool readEarlierLayoutTags(const std::filesystem::path& path, std::vector<TagDef>* tags) {
  FileHandle f;
  char head[kHeaderSize];
  if (!FileHandle::openExisting(path, true, &f) || !f.readAt(0, sizeof head, head)) return false;
  ByteReader h(std::string_view(head, sizeof head));
  const std::string_view sig = h.bytes(kSignature.size());
  const uint32_t version = h.u32();
  const uint32_t tagCount = h.u32();
  h.bytes(16);  // stamp, rows, zero
  const uint64_t snapshot = h.u64();
  h.u64();  // generation
  const uint32_t check = h.u32();
  if (h.failed() || sig != kSignature || version != kVersion ||
      check != fnv1a(std::string_view(head, 48)) || tagCount > 4096) {
    return false;
  }
  // Caps the buffer at 1 MiB whatever length the header gives.
  std::string bytes(size_t(std::min<uint64_t>(snapshot, uint64_t(1) << 20)), '\0');
  size_t got = 0;
  if (!f.readSome(kHeaderSize, bytes.size(), bytes.data(), &got)) return false;
  ByteReader r(std::string_view(bytes.data(), got));
  // Cleared only once the header is accepted. A false result after this point can leave some tags
  // in the list.
  tags->clear();
  for (uint32_t i = 0; i < tagCount && !r.failed(); ++i) {
    TagDef t;
    const uint8_t flags = r.u8();
    t.descending = (flags & 1) != 0;
    t.unique = (flags & 2) != 0;
    t.name = std::string(r.bytes(r.u16()));
    t.key = std::string(r.bytes(r.u16()));
    t.condition = std::string(r.bytes(r.u16()));
    // Read only to step to the next tag.
    r.u32();  // key width
    tags->push_back(std::move(t));
  }
  return !r.failed();
}

}  // namespace xb
