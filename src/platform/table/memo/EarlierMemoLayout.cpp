// Reading memo files of the earlier layout.
#include "platform/table/memo/EarlierMemoLayout.h"

#include "platform/table/Coding.h"

namespace xb::earlier {

namespace {
// Turns the digits of a row's memo field into a block number and reads that block's text, checking
// the block, its signature and its length against the file size before the text buffer is sized.
constexpr size_t kHeaderSize = 32;
constexpr size_t kBlockSize = 16;
constexpr std::string_view kEntrySignature{"MEMO", 4};
}  // namespace

bool isEarlierMemoHeader(std::string_view head) {
  return head.size() >= kMemoSignature.size() && head.substr(0, kMemoSignature.size()) == kMemoSignature;
}

uint32_t memoBlock(std::string_view field) {
  uint64_t v = 0;
  for (char c : field) {
    if (c == ' ' || c == '\0') continue;
    if (c < '0' || c > '9') return 0;
    v = v * 10 + uint64_t(c - '0');
    // Tested after each digit, so the 64-bit sum cannot overflow; 4294967296 is one too many and
    // gives 0, like a blank field.
    if (v > 0xFFFFFFFFu) return 0;
  }
  return uint32_t(v);
}

Status readMemo(const FileHandle& file, uint32_t block, std::string* text) {
  text->clear();
  if (block == 0) return Status::ok();
  uint64_t size = 0;
  Status s = file.size(&size);
  if (!s) return s;
  const uint64_t at = uint64_t(block) * kBlockSize;
  char head[8];
  // Block 1 would start at byte 16, inside the 32-byte header, so 2 is the lowest block accepted.
  if (at < kHeaderSize || at + sizeof head > size) return corruptFile(file.path());
  s = file.readAt(at, sizeof head, head);
  if (!s) return s;
  const uint32_t length = loadU32(head + 4);
  if (std::string_view(head, 4) != kEntrySignature || at + sizeof head + length > size) {
    return corruptFile(file.path());
  }
  text->resize(length);
  return file.readAt(at + sizeof head, length, text->data());
}

}  // namespace xb::earlier
