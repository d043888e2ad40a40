// Memo values in the .SMT file.
#include "platform/table/memo/MemoFile.h"

#include <algorithm>

#include "platform/table/Coding.h"

namespace xb {

namespace {

Status pastTheEnd(const std::filesystem::path& path) {
  return Status::error(
      StatusCode::Corrupt,
      QStringLiteral("메모를 읽을 수 없습니다. 메모 파일이 잘렸거나 손상되었습니다: %1")
          .arg(shownName(path)));
}

}  // namespace

Status MemoFile::create(const std::filesystem::path& path, uint64_t stamp) {
  FileHandle f;
  Status s = FileHandle::open(path, true, &f);
  if (!s) return s;
  s = f.writeAt(0, encodeMemoHeader(kMemoFirstBlock, stamp));
  if (!s) return s;
  return f.sync();
}

Status MemoFile::open(const std::filesystem::path& path, uint64_t* stamp, bool readOnly) {
  Status s = FileHandle::openExisting(path, readOnly, &file_);
  if (!s) return s;
  uint64_t size = 0;
  s = file_.size(&size);
  std::string header(kMemoHeaderSize, '\0');
  uint32_t nextFree = 0;
  if (s && size < kMemoHeaderSize) s = corruptFile(path);
  if (s) s = file_.readAt(0, header.size(), header.data());
  if (s) s = namingFile(decodeMemoHeader(header, &nextFree, stamp), path);
  if (!s) file_.close();
  return s;
}

Status MemoFile::read(const MemoRef& ref, std::string* bytes) const {
  bytes->clear();
  if (ref.none()) return Status::ok();
  uint64_t size = 0;
  Status s = file_.size(&size);
  if (!s) return s;
  const uint64_t at = uint64_t(ref.block) * kMemoBlockSize;
  if (ref.block < kMemoFirstBlock) return pastTheEnd(file_.path());
  if (at + ref.length > size) {
    // What the file still holds of the value, for whoever salvages it.
    if (at < size) {
      bytes->resize(size_t(size - at));
      if (!file_.readAt(at, bytes->size(), bytes->data())) bytes->clear();
    }
    return pastTheEnd(file_.path());
  }
  bytes->resize(ref.length);
  return file_.readAt(at, ref.length, bytes->data());
}

Status MemoFile::append(uint16_t type, std::string_view bytes, MemoRef* ref) const {
  std::vector<MemoRef> refs;
  Status s = append({{type, bytes}}, &refs);
  *ref = s ? refs[0] : MemoRef();
  return s;
}

Status MemoFile::append(const std::vector<Value>& values, std::vector<MemoRef>* refs) const {
  refs->assign(values.size(), MemoRef());
  uint64_t blocks = 0;
  for (const Value& v : values) blocks += memoBlocks(v.bytes.size());
  if (blocks == 0) return Status::ok();
  // The header's next free block, or the end of the file when that lies
  // further (a writer that died before updating the header): never a block
  // a row may point to, even in a file cut short.
  char head[4];
  uint64_t size = 0;
  Status s = file_.readAt(0, sizeof head, head);
  if (s) s = file_.size(&size);
  if (!s) return s;
  const uint64_t first =
      std::max<uint64_t>({loadU32(head), memoBlocks(size), uint64_t(kMemoFirstBlock)});
  if (first + blocks > 0xFFFFFFFFu) {
    return Status::error(StatusCode::IoError,
                         QStringLiteral("메모 파일이 너무 큽니다: %1").arg(shownName(file_.path())));
  }
  std::string out;
  out.reserve(size_t(blocks) * kMemoBlockSize);
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].bytes.empty()) continue;
    (*refs)[i] = MemoRef{values[i].type, uint32_t(values[i].bytes.size()),
                         uint32_t(first + out.size() / kMemoBlockSize)};
    out += values[i].bytes;
    out.resize((out.size() + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize, '\0');
  }
  std::string nextFree;
  putU32(&nextFree, uint32_t(first + blocks));
  s = file_.writeAt(first * kMemoBlockSize, out);
  if (s) s = file_.writeAt(0, nextFree);
  // On the disk before any row pointing to them is written.
  if (s) s = file_.sync();
  if (!s) refs->assign(values.size(), MemoRef());
  return s;
}

}  // namespace xb
