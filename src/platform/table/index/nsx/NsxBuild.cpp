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

// Pages encoded and written at once by one thread (1 MB).
constexpr size_t kPagesPerWrite = 1024;

// Runs work(k) for k = 0 .. count - 1 on up to `threads` threads (this one
// among them), each k once.
template <class Work>
void onThreads(size_t count, int threads, const Work& work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t k; (k = next.fetch_add(1)) < count;) work(k);
  };
  std::vector<std::thread> helpers;
  const size_t extra = std::min(size_t(std::max(threads, 1)), std::max<size_t>(count, 1)) - 1;
  for (size_t i = 0; i < extra; ++i) helpers.emplace_back(run);
  run();
  for (std::thread& h : helpers) h.join();
}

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
  onThreads(order.size(), threads, [&](size_t k) {
    const size_t t = order[k];
    results[t] = BulkTree::pack(*sorted[t], tags[t].header.format(), recWidth, &(*trees)[t]);
  });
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

// A run of pages of one tag, written together: page 0 of a tag is its
// header page, page i + 1 its tree's page i.
struct Piece {
  size_t tag = 0;
  size_t from = 0, to = 0;
};

Status writePages(const FileHandle& file, const FileHeader& header, const std::vector<NewTag>& tags,
                  const std::vector<BulkTree>& trees, int threads) {
  std::string first(kPageSize, '\0');
  encodeFileHeader(header, first.data());
  Status s = file.writeAt(0, first);
  if (!s) return s;
  std::vector<std::vector<uint32_t>> addresses(tags.size());
  std::vector<Piece> pieces;
  for (size_t t = 0; t < tags.size(); ++t) {
    const uint32_t at = header.tags[t].header;
    addresses[t].resize(trees[t].pageCount());
    for (size_t i = 0; i < addresses[t].size(); ++i) addresses[t][i] = at + uint32_t((i + 1) * kPageSize);
    for (size_t p = 0; p <= trees[t].pageCount(); p += kPagesPerWrite) {
      pieces.push_back({t, p, std::min(p + kPagesPerWrite, trees[t].pageCount() + 1)});
    }
  }
  std::vector<Status> results(pieces.size(), Status::ok());
  onThreads(pieces.size(), threads, [&](size_t k) {
    const Piece& p = pieces[k];
    const BulkTree& tree = trees[p.tag];
    std::string bytes((p.to - p.from) * kPageSize, '\0');
    for (size_t i = p.from; i < p.to; ++i) {
      char* page = bytes.data() + (i - p.from) * kPageSize;
      if (i > 0) {
        tree.encodePage(i - 1, addresses[p.tag], page);
        continue;
      }
      TagHeader h = tags[p.tag].header;
      h.root = addresses[p.tag].back();
      encodeTagHeader(h, page);
    }
    results[k] = file.writeAt(header.tags[p.tag].header + p.from * kPageSize, bytes);
  });
  for (const Status& r : results) {
    if (!r) return r;
  }
  return file.sync();
}

}  // namespace

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads,
                      const std::optional<TableNote>& note) {
  if (tags.size() != sorted.size() || tags.size() > size_t(kMaxTags)) return corruptNsx();
  for (const SortedKeys* keys : sorted) {
    if (keys == nullptr) return corruptNsx();
  }
  std::vector<BulkTree> trees;
  Status s = packAll(tags, sorted, recordWidthFor(rowCount), threads, &trees);
  FileHeader header;
  if (s) s = layOut(tags, trees, &header);
  if (!s) return s;
  header.note = note;
  FileHandle file;
  s = FileHandle::open(path, true, &file);
  if (s) s = writePages(file, header, tags, trees, threads);
  if (!s && file.isOpen()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return s;
}

}  // namespace xb::nsx
