// Memo texts in the .SMT file.
#include "platform/table/MemoFile.h"

#include "platform/table/MemoFormat.h"

namespace xb {

// Keeps memo texts as entries that start on block boundaries, so a block number times the block
// size is an entry's offset. open() has to succeed before read() or append(). Both ask for the
// file's size on each call, and append() writes past the current end, leaving earlier block
// numbers valid.
Status MemoFile::create(const std::filesystem::path& path, uint64_t stamp) {
  FileHandle f;
  Status s = FileHandle::open(path, true, &f);
  if (!s) return s;
  s = f.writeAt(0, encodeMemoHeader(stamp));
  if (!s) return s;
  return f.sync();
}

Status MemoFile::open(const std::filesystem::path& path, uint64_t* stamp) {
  Status s = FileHandle::open(path, false, &file_);
  if (!s) return s;
  char header[kMemoHeaderSize];
  s = file_.readAt(0, sizeof header, header);
  if (s) s = decodeMemoHeader(std::string_view(header, sizeof header), stamp);
  // A file whose header was refused does not stay open.
  if (!s) file_.close();
  return s;
}

Status MemoFile::read(uint32_t block, std::string* text) const {
  text->clear();
  if (block == 0) return Status::ok();
  uint64_t size = 0;
  Status s = file_.size(&size);
  if (!s) return s;
  uint64_t at = uint64_t(block) * kMemoBlockSize;
  char head[kMemoEntryHeaderSize];
  // Block 1 (offset 16) still lies in the file header; block 2 (offset 32) is the first that can
  // hold an entry.
  if (at < kMemoHeaderSize || at + sizeof head > size) {
    return Status::error(StatusCode::Corrupt, QStringLiteral("메모 위치가 잘못되었습니다."));
  }
  s = file_.readAt(at, sizeof head, head);
  uint32_t length = 0;
  if (s) s = decodeMemoEntryHeader(std::string_view(head, sizeof head), &length);
  if (!s) return s;
  // Checked before the resize, so a damaged length cannot demand up to 4 GB of memory.
  if (at + sizeof head + length > size) {
    return Status::error(StatusCode::Corrupt, QStringLiteral("메모 길이가 잘못되었습니다."));
  }
  text->resize(length);
  return file_.readAt(at + sizeof head, length, text->data());
}

Status MemoFile::append(std::string_view text, uint32_t* block) const {
  *block = 0;
  if (text.empty()) return Status::ok();
  uint64_t size = 0;
  Status s = file_.size(&size);
  if (!s) return s;
  // Rounds up to a block boundary: size 50 gives offset 64, block 4.
  uint64_t at = (std::max<uint64_t>(size, kMemoHeaderSize) + kMemoBlockSize - 1) / kMemoBlockSize *
                kMemoBlockSize;
  if (at / kMemoBlockSize > 0xFFFFFFFFu) {
    return Status::error(StatusCode::IoError, QStringLiteral("메모 파일이 너무 큽니다."));
  }
  s = file_.writeAt(at, encodeMemoEntry(text));
  // On failure *block stays 0, the empty text.
  if (!s) return s;
  *block = uint32_t(at / kMemoBlockSize);
  return Status::ok();
}

}  // namespace xb
