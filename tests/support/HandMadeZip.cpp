// Hand-made zip archives; see HandMadeZip.h.
#include "HandMadeZip.h"

namespace {

// Builds a stored-only zip in memory: each member's local header and bytes go to the output while
// its central entry gathers in a second string, which is appended at the end with the closing
// record. Both headers take the same fields, so a declared size that differs from the real one is
// the same in both.
uint32_t crc32Of(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the low bytes first: 0x04034b50 in 4 bytes becomes 50 4B 03 04. Higher bytes that do not
// fit are dropped.
void put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fields local and central headers share, from "version needed" to
// the extra field's length.
std::string commonFields(const HandMadeMember& m, uint32_t crc, std::string* extra) {
  // Only the unpacked size can be overridden; the packed size and the checksum stay those of the
  // real bytes.
  const uint64_t size = m.declaredSize.value_or(m.bytes.size());
  const uint64_t packed = m.bytes.size();
  std::string f;
  put(f, m.zip64 ? 45 : 20, 2);  // version needed
  put(f, 0x0800, 2);             // UTF-8 name
  put(f, 0, 2);                  // stored
  put(f, 0, 2);                  // time
  put(f, 0x5821, 2);             // date 2024-01-01
  put(f, crc, 4);
  extra->clear();
  if (m.zip64) {
    put(f, 0xFFFFFFFFu, 4);
    put(f, 0xFFFFFFFFu, 4);
    put(*extra, 0x0001, 2);
    put(*extra, 16, 2);
    // The unpacked size comes first here, the reverse of the 32-bit fields; two of 8 bytes make
    // the 16 above.
    put(*extra, size, 8);
    put(*extra, packed, 8);
  } else {
    put(f, packed, 4);
    put(f, size, 4);
  }
  put(f, m.name.size(), 2);
  put(f, extra->size(), 2);
  return f;
}

}  // namespace

std::string handMadeZip(const std::vector<HandMadeMember>& members) {
  std::string out, central;
  for (const HandMadeMember& m : members) {
    const uint32_t crc = crc32Of(m.bytes);
    std::string extra;
    const std::string fields = commonFields(m, crc, &extra);
    // Taken before the local header is appended, since the central entry must point at its first
    // byte.
    const uint64_t offset = out.size();
    put(out, 0x04034b50, 4);
    out += fields + m.name + extra + m.bytes;
    put(central, 0x02014b50, 4);
    put(central, (3 << 8) | (m.zip64 ? 45 : 20), 2);  // made by Unix
    central += fields;
    put(central, 0, 2);  // comment length
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    // The Unix mode, a regular file with 0644, sits in the upper 16 bits.
    put(central, uint64_t(0100644) << 16, 4);
    put(central, offset, 4);
    central += m.name + extra;
  }
  const uint64_t centralAt = out.size();
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, members.size(), 2);
  put(out, members.size(), 2);
  put(out, central.size(), 4);
  put(out, centralAt, 4);
  put(out, 0, 2);
  return out;
}
