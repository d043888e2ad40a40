// Encoding and decoding of the .SMT header and memo entries.
#include "platform/table/MemoFormat.h"

#include "platform/table/Coding.h"

namespace xb {

namespace {
// Converts the memo header and entries to bytes and back, without file access. Each decoder reads
// fields in the order its encoder wrote them and tests failed() once, after the last read. The
// yielded stamp or length counts only when the Status is ok.
Status corrupt() {
  return Status::error(StatusCode::Corrupt, QStringLiteral("메모 파일이 손상되었습니다."));
}
}  // namespace

std::string encodeMemoHeader(uint64_t stamp) {
  std::string out(kMemoSignature);
  putU32(&out, kMemoVersion);
  putU16(&out, uint16_t(kMemoBlockSize));
  putU16(&out, 0);
  putU64(&out, stamp);
  // The fields above take 24 bytes; these fill the header to 32.
  out.append(8, '\0');
  return out;
}

Status decodeMemoHeader(std::string_view bytes, uint64_t* stamp) {
  ByteReader r(bytes);
  std::string_view sig = r.bytes(kMemoSignature.size());
  uint32_t version = r.u32();
  uint16_t block = r.u16();
  r.u16();
  *stamp = r.u64();
  if (r.failed() || sig != kMemoSignature || version != kMemoVersion || block != kMemoBlockSize) {
    return corrupt();
  }
  return Status::ok();
}

std::string encodeMemoEntry(std::string_view text) {
  std::string out(kMemoEntrySignature);
  putU32(&out, uint32_t(text.size()));
  out += text;
  // A 5-byte text makes 13 bytes, padded to 16; a 9-byte text makes 17, padded to 32.
  size_t padded = (out.size() + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize;
  out.resize(padded, '\0');
  return out;
}

Status decodeMemoEntryHeader(std::string_view bytes, uint32_t* length) {
  ByteReader r(bytes);
  std::string_view sig = r.bytes(kMemoEntrySignature.size());
  *length = r.u32();
  // The length is not compared with the file's size here; MemoFile::read() does that.
  if (r.failed() || sig != kMemoEntrySignature) return corrupt();
  return Status::ok();
}

}  // namespace xb
