// Encoding and decoding of the .SMT header and the rows' memo fields.
#include "platform/table/memo/MemoFormat.h"

#include <algorithm>

#include "platform/table/Coding.h"

namespace xb {

// Packs and unpacks the file header and the rows' memo fields at fixed offsets, so each encoder
// must keep to the order and widths that its decoder reads.
std::string encodeMemoHeader(uint32_t nextFree, uint64_t stamp) {
  std::string out;
  out.reserve(kMemoHeaderSize);
  putU32(&out, nextFree);
  putU32(&out, uint32_t(kMemoBlockSize));
  out += kMemoSignature;
  putU64(&out, stamp);
  out.resize(kMemoHeaderSize, '\0');
  return out;
}

Status decodeMemoHeader(std::string_view bytes, uint32_t* nextFree, uint64_t* stamp) {
  ByteReader r(bytes);
  *nextFree = r.u32();
  uint32_t block = r.u32();
  std::string_view sig = r.bytes(kMemoSignature.size());
  *stamp = r.u64();
  // The four reads above take only 24 bytes, so the full 512 need a test of their own.
  if (r.failed() || bytes.size() < kMemoHeaderSize || sig != kMemoSignature ||
      block != kMemoBlockSize) {
    return Status::error(StatusCode::Corrupt, QStringLiteral("메모 파일이 손상되었습니다."));
  }
  return Status::ok();
}

MemoRef decodeMemoRef(std::string_view field) {
  MemoRef ref;
  if (field.size() < kMemoFieldWidth) return ref;
  // Ten blanks loaded as numbers would give block 0x20202020, which does not count as none, so
  // they are caught before the loads. Ten zero bytes load as block 0 and need no test.
  if (field.find_first_not_of(' ') == std::string_view::npos) return ref;
  ref.type = loadU16(field.data());
  ref.length = loadU32(field.data() + 2);
  ref.block = loadU32(field.data() + 6);
  return ref;
}

void encodeMemoRef(const MemoRef& ref, char* field) {
  if (ref.none()) {
    std::fill(field, field + kMemoFieldWidth, '\0');
    return;
  }
  storeU16(field, ref.type);
  storeU32(field + 2, ref.length);
  storeU32(field + 6, ref.block);
}

}  // namespace xb
