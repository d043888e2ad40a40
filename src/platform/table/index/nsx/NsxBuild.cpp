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

// Packs tag i of `sources` into trees[i] for every tag on up to `threads`
// threads; the first failure in tag order.
Status packAll(const std::vector<NewTag>& tags, const std::vector<EntrySource*>& sources,
               int recWidth, int threads, std::vector<BulkTree>* trees) {
  std::vector<Status> results(tags.size(), Status::ok());
  trees->assign(tags.size(), BulkTree{});
  onThreads(tags.size(), threads, [&](size_t t) {
    results[t] = BulkTree::pack(sources[t], tags[t].header.format(), recWidth, &(*trees)[t]);
  });
  for (const Status& s : results) {
    if (!s) return s;
  }
  return Status::ok();
}

// `tags` laid out one after another from out->fileEnd on, each tag's
// header page followed by its tree's pages, their slots added to the
// directory. IoError past the layout's 4 GB.
Status layOut(const std::vector<NewTag>& tags, const std::vector<BulkTree>& trees, FileHeader* out) {
  // As the other engine leaves it: moved on once per tag created.
  out->counter = uint16_t(out->counter + tags.size());
  uint64_t end = out->fileEnd;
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

// Tag t's header page and tree, encoded in order and written
// kPagesPerWrite pages at a time.
Status writeTag(const FileHandle& file, uint32_t at, const NewTag& tag, const BulkTree& tree) {
  std::vector<uint32_t> addresses(tree.pageCount());
  for (size_t i = 0; i < addresses.size(); ++i) addresses[i] = at + uint32_t((i + 1) * kPageSize);
  std::string bytes;
  bytes.reserve(kPagesPerWrite * kPageSize);
  bytes.resize(kPageSize, '\0');
  TagHeader h = tag.header;
  h.root = addresses.back();
  encodeTagHeader(h, bytes.data());
  uint64_t written = at;
  auto flush = [&] {
    Status s = file.writeAt(written, bytes);
    written += bytes.size();
    bytes.clear();
    return s;
  };
  Status s = tree.encodePages(addresses, [&](size_t, const char* page) {
    bytes.append(page, kPageSize);
    return bytes.size() >= kPagesPerWrite * kPageSize ? flush() : Status::ok();
  });
  if (s && !bytes.empty()) s = flush();
  return s;
}

// The header page and the pages of `tags`, the last tags of the header's
// directory.
Status writePages(const FileHandle& file, const FileHeader& header, const std::vector<NewTag>& tags,
                  const std::vector<BulkTree>& trees, int threads) {
  const size_t firstNew = header.tags.size() - tags.size();
  std::string first(kPageSize, '\0');
  encodeFileHeader(header, first.data());
  Status s = file.writeAt(0, first);
  if (!s) return s;
  // The largest tags first, so that no thread is left with one at the end.
  std::vector<size_t> order(tags.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return trees[a].pageCount() > trees[b].pageCount(); });
  std::vector<Status> results(tags.size(), Status::ok());
  onThreads(order.size(), threads, [&](size_t k) {
    const size_t t = order[k];
    results[t] = writeTag(file, header.tags[firstNew + t].header, tags[t], trees[t]);
  });
  for (const Status& r : results) {
    if (!r) return r;
  }
  return file.sync();
}


// Bytes copied at once from a file kept.
constexpr size_t kCopyBytes = size_t(4) << 20;

// The pages of `from` after its header page up to `end`, to the same
// places in `to`.
Status copyPages(const FileHandle& from, uint64_t end, const FileHandle& to) {
  std::string bytes;
  for (uint64_t at = kPageSize; at < end; at += bytes.size()) {
    bytes.resize(size_t(std::min<uint64_t>(kCopyBytes, end - at)));
    Status s = from.readAt(at, bytes.size(), bytes.data());
    if (s) s = to.writeAt(at, bytes);
    if (!s) return s;
  }
  return Status::ok();
}

// Packs `tags` from `sources`, lays them out after the pages of `header`
// (a fresh file's: none), and writes the file at `path`: `copied`, when
// given, the file whose pages up to the header's end it starts with.
Status writeFile(const std::filesystem::path& path, FileHeader header, const FileHandle* copied,
                 const std::vector<NewTag>& tags, const std::vector<EntrySource*>& sources,
                 uint32_t rowCount, int threads, const std::optional<TableNote>& note) {
  if (tags.size() != sources.size() || header.tags.size() + tags.size() > size_t(kMaxTags)) {
    return corruptNsx();
  }
  for (const EntrySource* source : sources) {
    if (source == nullptr) return corruptNsx();
  }
  std::vector<BulkTree> trees;
  Status s = packAll(tags, sources, recordWidthFor(rowCount), threads, &trees);
  const uint64_t copiedEnd = header.fileEnd;
  if (s) s = layOut(tags, trees, &header);
  if (!s) return s;
  header.note = note;
  FileHandle file;
  s = FileHandle::open(path, true, &file);
  if (s && copied) s = copyPages(*copied, copiedEnd, file);
  if (s) s = writePages(file, header, tags, trees, threads);
  if (!s && file.isOpen()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return s;
}

}  // namespace

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<EntrySource*>& sources, uint32_t rowCount, int threads,
                      const std::optional<TableNote>& note) {
  FileHeader fresh;
  fresh.fileEnd = kPageSize;
  return writeFile(path, fresh, nullptr, tags, sources, rowCount, threads, note);
}

Status writeIndexFileAdding(const std::filesystem::path& path, const std::filesystem::path& from,
                            const FileHeader& header, const std::vector<NewTag>& tags,
                            const std::vector<EntrySource*>& sources, uint32_t rowCount, int threads,
                            const std::optional<TableNote>& note) {
  if (header.large) return corruptNsx();
  FileHandle old;
  Status s = FileHandle::openExisting(from, true, &old);
  if (!s) return s;
  return writeFile(path, header, &old, tags, sources, rowCount, threads, note);
}

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads,
                      const std::optional<TableNote>& note) {
  std::vector<SortedKeysSource> sources;
  sources.reserve(sorted.size());
  for (const SortedKeys* keys : sorted) {
    if (keys == nullptr || keys->keys.size() != keys->count() * size_t(keys->width)) return corruptNsx();
    sources.emplace_back(keys);
  }
  std::vector<EntrySource*> pointers;
  for (SortedKeysSource& source : sources) pointers.push_back(&source);
  return writeIndexFile(path, tags, pointers, rowCount, threads, note);
}

}  // namespace xb::nsx
