// Packing every tag, laying the tags out one after another, and writing.
#include "platform/table/index/nsx/NsxBuild.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <string>
#include <thread>

#include "platform/table/index/nsx/NsxLeafCodec.h"

namespace xb::nsx {

namespace {

// Pages gathered before each write (4 MB).
constexpr size_t kPagesPerWrite = 4096;

// Pages laid out one after another from the file's start, written in large
// pieces as they are encoded.
class PageWriter {
 public:
  explicit PageWriter(const FileHandle* file) : file_(file) { buffer_.reserve(kPagesPerWrite * kPageSize); }

  // The next page's bytes, to be filled before the next call.
  char* next() {
    if (buffer_.size() == kPagesPerWrite * kPageSize) writeGathered();
    buffer_.resize(buffer_.size() + kPageSize);
    return buffer_.data() + buffer_.size() - kPageSize;
  }

  // Writes what is left; the first failure of any write.
  Status finish() {
    writeGathered();
    return status_;
  }

 private:
  // The first failure is kept and ends the writing.
  void writeGathered() {
    if (status_ && !buffer_.empty()) {
      status_ = file_->writeAt(written_, buffer_);
      written_ += buffer_.size();
    }
    buffer_.clear();
  }

  const FileHandle* file_;
  std::string buffer_;
  uint64_t written_ = 0;
  Status status_ = Status::ok();
};

// Packs tag i of `sorted` into trees[i] for every tag, the largest first,
// on up to `threads` threads; the first failure in tag order.
Status packAll(const std::vector<NewTag>& tags, const std::vector<const SortedKeys*>& sorted,
               int recWidth, int threads, std::vector<BulkTree>* trees) {
  std::vector<size_t> order(tags.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return sorted[a]->keys.size() > sorted[b]->keys.size(); });
  std::vector<Status> results(tags.size(), Status::ok());
  trees->assign(tags.size(), BulkTree{});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < order.size();) {
      const size_t t = order[k];
      results[t] = BulkTree::pack(*sorted[t], tags[t].header.format(), recWidth, &(*trees)[t]);
    }
  };
  std::vector<std::thread> helpers;
  const size_t extra = std::min(size_t(std::max(threads, 1)), tags.size() + 1) - 1;
  for (size_t i = 0; i < extra; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& h : helpers) h.join();
  for (const Status& s : results) {
    if (!s) return s;
  }
  return Status::ok();
}

// The file header of `tags` laid out one after another, each tag's header
// page followed by its tree's pages. IoError past the layout's 4 GB.
Status layOut(const std::vector<NewTag>& tags, const std::vector<BulkTree>& trees, FileHeader* out) {
  // As the other engine leaves it: moved on once per tag created.
  out->counter = uint16_t(tags.size());
  uint64_t end = kPageSize;
  for (size_t t = 0; t < tags.size(); ++t) {
    out->tags.push_back({tags[t].name, uint32_t(end)});
    end += (1 + trees[t].pageCount()) * kPageSize;
    if (end > 0xFFFFFFFFull) {
      return Status::error(StatusCode::IoError, QStringLiteral("인덱스 파일이 너무 큽니다."));
    }
  }
  out->fileEnd = uint32_t(end);
  return Status::ok();
}

Status writePages(const FileHandle& file, const FileHeader& header, const std::vector<NewTag>& tags,
                  const std::vector<BulkTree>& trees) {
  PageWriter out(&file);
  encodeFileHeader(header, out.next());
  std::vector<uint32_t> addresses;
  for (size_t t = 0; t < tags.size(); ++t) {
    const BulkTree& tree = trees[t];
    const uint32_t at = header.tags[t].header;
    addresses.resize(tree.pageCount());
    for (size_t i = 0; i < addresses.size(); ++i) addresses[i] = at + uint32_t((i + 1) * kPageSize);
    TagHeader h = tags[t].header;
    h.root = addresses.back();
    encodeTagHeader(h, out.next());
    for (size_t i = 0; i < addresses.size(); ++i) tree.encodePage(i, addresses, out.next());
  }
  Status s = out.finish();
  return s ? file.sync() : s;
}

}  // namespace

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads) {
  if (tags.size() != sorted.size() || tags.size() > size_t(kMaxTags)) return corruptNsx();
  for (const SortedKeys* keys : sorted) {
    if (keys == nullptr) return corruptNsx();
  }
  std::vector<BulkTree> trees;
  Status s = packAll(tags, sorted, recordWidthFor(rowCount), threads, &trees);
  FileHeader header;
  if (s) s = layOut(tags, trees, &header);
  if (!s) return s;
  FileHandle file;
  s = FileHandle::open(path, true, &file);
  if (s) s = writePages(file, header, tags, trees);
  if (!s && file.isOpen()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return s;
}

}  // namespace xb::nsx
