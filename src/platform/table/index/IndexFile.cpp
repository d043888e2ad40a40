// The .NSX file of one table: snapshot, journal, replay and rewrite.
#include "platform/table/index/IndexFile.h"

#include <algorithm>

#include "platform/table/Coding.h"
#include "platform/table/DbfFormat.h"

namespace xb {

// Maintains an index file made of a header, a snapshot and a journal that grows at the end. open()
// reads the header and tag list, loadSnapshot() fills the rows and orders, and replay() then
// applies journal entries from journalPos_ onward. append() and appendAll() add entries, while
// save() writes a fresh snapshot under the same path and leaves a Replaced mark in the old file,
// which sends other readers to the new one. journalStart_ and journalPos_ must always refer to the
// file held in file_.
void IndexFile::close() {
  file_.close();
  journalPos_ = journalStart_ = 0;
  pending_.clear();
}

Status IndexFile::open(IndexHeader* h, std::vector<IndexTagEntry>* catalogue) {
  Status s = FileHandle::openAppending(path_, &file_);
  if (!s) return s;
  char head[kIndexHeaderSize];
  s = file_.readAt(0, sizeof head, head);
  if (s) s = decodeIndexHeader(std::string_view(head, sizeof head), h);
  if (!s) return s;
  // The length comes from the file, so the buffer is capped at 1 MiB. The tag list stands at the
  // front of the snapshot, and the rest is not needed here.
  std::string cat(std::min<uint64_t>(h->snapshotLength, uint64_t(1) << 20), '\0');
  size_t got = 0;
  s = file_.readSome(kIndexHeaderSize, cat.size(), cat.data(), &got);
  size_t consumed = 0;
  if (s) s = decodeCatalogue(std::string_view(cat.data(), got), h->tagCount, catalogue, &consumed);
  return s;
}

Status IndexFile::loadSnapshot(const IndexHeader& h, const TagList& tags,
                               std::vector<uint8_t>* deleted, uint32_t* rows) {
  uint64_t size = 0;
  Status s = file_.size(&size);
  if (!s) return s;
  // Checked before the buffer is allocated, so a truncated file is refused without reserving the
  // length its header claims.
  if (size < kIndexHeaderSize + h.snapshotLength) return corruptIndex();
  std::string snap(h.snapshotLength, '\0');
  s = file_.readAt(kIndexHeaderSize, snap.size(), snap.data());
  if (!s) return s;
  std::vector<IndexTagEntry> catalogue;
  size_t consumed = 0;
  // Decoded a second time only for `consumed`, which tells where the row data begins.
  s = decodeCatalogue(snap, h.tagCount, &catalogue, &consumed);
  if (!s) return s;
  ByteReader r(std::string_view(snap).substr(consumed));
  uint32_t n = h.rows;
  std::string_view del = r.bytes(n);
  if (r.failed()) return corruptIndex();
  deleted->assign(del.begin(), del.end());
  // Each tag holds n member bytes, n keys of w bytes, a count m and m row numbers. With 3 rows,
  // width 10 and 2 entries that is 3 + 30 + 4 + 8 = 45 bytes. save() must write the same order.
  for (auto& t : tags) {
    size_t w = size_t(t->key.width());
    std::string_view members = r.bytes(n);
    std::string_view keys = r.bytes(size_t(n) * w);
    uint32_t m = r.u32();
    // The sorted list cannot name more rows than exist; the test also bounds the allocation of
    // `sorted`.
    if (r.failed() || m > n) return corruptIndex();
    std::string_view entries = r.bytes(size_t(m) * 4);
    if (r.failed()) return corruptIndex();
    std::vector<uint32_t> sorted(m);
    for (uint32_t i = 0; i < m; ++i) sorted[i] = loadU32(entries.data() + size_t(i) * 4);
    TagOrder order{int(w)};
    if (!order.load(n, std::vector<char>(keys.begin(), keys.end()),
                    std::vector<uint8_t>(members.begin(), members.end()), sorted)) {
      return corruptIndex();
    }
    t->order = std::move(order);
  }
  // The end mark must close the snapshot exactly; leftover bytes mean the lengths and the content
  // disagree.
  if (r.bytes(kIndexEndMark.size()) != kIndexEndMark || r.remaining() != 0) return corruptIndex();
  *rows = n;
  journalStart_ = journalPos_ = kIndexHeaderSize + h.snapshotLength;
  return Status::ok();
}

Status IndexFile::replay(JournalTarget& target) {
  // Most calls find nothing new: a small first read, larger ones after.
  size_t batch = 512;
  std::string bytes;
  bool rowsChecked = false;
  for (;;) {
    if (bytes.size() < batch) bytes.resize(batch);
    size_t got = 0;
    Status s = file_.readSome(journalPos_, batch, bytes.data(), &got);
    batch = 64 * 1024;
    if (!s) return s;
    // Rounds down to whole entries. A partly written one at the end stays unread, because
    // journalPos_ advances only over entries used.
    got = got / kJournalEntrySize * kJournalEntrySize;
    if (got == 0) return Status::ok();
    if (!rowsChecked) {
      // New entries may name rows appended since: take them in first.
      s = target.takeInAppended();
      if (!s) return s;
      rowsChecked = true;
    }
    // A set, so a row named several times in one batch is re-read once, and its last element is
    // the highest row.
    std::set<uint32_t> touched;
    bool replaced = false;
    size_t used = 0;
    for (; used < got; used += kJournalEntrySize) {
      uint32_t r = 0;
      JournalKind kind;
      if (!decodeJournalEntry(std::string_view(bytes.data() + used, kJournalEntrySize), &r,
                              &kind)) {
        return target.rebuildIndex();
      }
      if (kind == JournalKind::Replaced) {
        // Counts the mark as used, then stops: anything after it in the old file is ignored.
        used += kJournalEntrySize;
        replaced = true;
        break;
      }
      // Begin makes the row pending and its closing entry clears it. Both cause a re-read, as the
      // row may have changed at either point.
      if (kind == JournalKind::Begin)
        pending_.insert(r);
      else
        pending_.erase(r);
      touched.insert(r);
    }
    if (!touched.empty() && *touched.rbegin() > target.knownRows()) {
      // Entries of rows appended after the count was read.
      s = target.takeInAppended();
      if (!s) return s;
    }
    for (uint32_t r : touched) {
      // Row 0 and rows still beyond the known count are skipped, since reread() accepts only
      // 1..knownRows().
      if (r >= 1 && r <= target.knownRows()) {
        s = target.reread(r);
        if (!s) return s;
      }
    }
    // Advanced only after every re-read succeeded, so an error above leaves the batch to be
    // replayed next time.
    journalPos_ += used;
    if (replaced) {
      // After a switch the loop goes on with the new file's journal, from its first entry.
      s = switchToNewFile();
      if (s.code() == StatusCode::Corrupt) return target.rebuildIndex();
      if (!s) return s;
    }
  }
}

Status IndexFile::switchToNewFile() {
  FileHandle next;
  Status s = FileHandle::openAppending(path_, &next);
  if (!s) return s;
  // The mark in the very file at the path is damage: a replacement puts a
  // new file there, while this one read from its journal start again would
  // meet the same mark for ever.
  if (next.inode() == file_.inode()) return corruptIndex();
  char head[kIndexHeaderSize];
  IndexHeader h;
  s = next.readAt(0, sizeof head, head);
  if (s) s = decodeIndexHeader(std::string_view(head, sizeof head), &h);
  if (!s) return s;
  // Replaced only once the new header has decoded; until then a failure leaves the old handle in
  // use.
  file_ = std::move(next);
  journalStart_ = journalPos_ = kIndexHeaderSize + h.snapshotLength;
  return Status::ok();
}

bool IndexFile::wantsCompaction(uint32_t rows) const {
  if (!file_.isOpen()) return false;
  // Counts only entries up to journalPos_. A table of 100000 rows qualifies at 8192 + 25000 =
  // 33192 entries.
  uint64_t entries = (journalPos_ - journalStart_) / kJournalEntrySize;
  return entries >= 8192 + uint64_t(rows) / 4;
}

Status IndexFile::append(uint32_t recNo, JournalKind kind) { return appendAll({recNo}, kind); }

Status IndexFile::appendAll(const std::vector<uint32_t>& recNos, JournalKind kind) {
  if (!file_.isOpen() || recNos.empty()) return Status::ok();
  std::string entries;
  entries.reserve(recNos.size() * kJournalEntrySize);
  for (uint32_t r : recNos) entries += encodeJournalEntry(r, kind);
  // Receives the offset behind our entries. From position 1000, 24 bytes ending at 1024 move
  // journalPos_ there; an end of 1048 means another writer came between, so the position stays and
  // replay reads both.
  uint64_t end = 0;
  Status s = file_.append(entries, &end);
  if (!s) return s;
  // Directly after what we have read: our own entries, for rows the writer
  // applies itself, so there is nothing to replay.
  if (end == journalPos_ + entries.size()) journalPos_ = end;
  return Status::ok();
}

Status IndexFile::save(uint64_t stamp, uint32_t rows, const std::vector<uint8_t>& deleted,
                       const TagList& tags) {
  std::vector<IndexTagEntry> catalogue;
  for (const auto& t : tags) catalogue.push_back({t->def, uint32_t(t->key.width())});
  std::string body = encodeCatalogue(catalogue);
  // The header goes out first, so the length is computed ahead. It must equal the bytes written
  // below, or loadSnapshot() rejects the file.
  uint64_t length = body.size() + rows + kIndexEndMark.size();
  for (const auto& t : tags) {
    length += rows + uint64_t(rows) * uint64_t(t->key.width()) + 4 + 4 * t->order.size();
  }
  IndexHeader h;
  h.tagCount = uint32_t(tags.size());
  h.stamp = stamp;
  h.rows = rows;
  h.snapshotLength = length;
  h.generation = newStamp();

  std::filesystem::path temp = temporaryBeside(path_);
  FileHandle out;
  Status s = FileHandle::open(temp, true, &out);
  if (!s) return s;
  uint64_t at = 0;
  std::string buffer = encodeIndexHeader(h) + body;
  // Collects small pieces and writes once 1 MiB is reached, or at once when forced.
  auto flush = [&](bool force) -> Status {
    if (buffer.size() < (size_t(1) << 20) && !force) return Status::ok();
    Status w = out.writeAt(at, buffer);
    at += buffer.size();
    buffer.clear();
    return w;
  };
  // Copies at most 1 MiB at a time, so a large key block is not duplicated whole in the buffer:
  // 2.5 MiB goes in as 1, 1 and 0.5.
  auto writeBytes = [&](const char* p, size_t n) -> Status {
    while (n > 0) {
      size_t take = std::min(n, size_t(1) << 20);
      buffer.append(p, take);
      p += take;
      n -= take;
      Status w = flush(false);
      if (!w) return w;
    }
    return Status::ok();
  };
  s = writeBytes(reinterpret_cast<const char*>(deleted.data()), rows);
  for (size_t i = 0; s && i < tags.size(); ++i) {
    const TagOrder& o = tags[i]->order;
    s = writeBytes(reinterpret_cast<const char*>(o.members().data()), rows);
    if (s) s = writeBytes(o.keys().data(), size_t(rows) * size_t(o.width()));
    std::vector<uint32_t> entries = o.sortedEntries();
    std::string count;
    putU32(&count, uint32_t(entries.size()));
    if (s) s = writeBytes(count.data(), count.size());
    std::string packed(entries.size() * 4, '\0');
    for (size_t k = 0; k < entries.size(); ++k) storeU32(packed.data() + k * 4, entries[k]);
    if (s) s = writeBytes(packed.data(), packed.size());
  }
  if (s) s = writeBytes(kIndexEndMark.data(), kIndexEndMark.size());
  if (s) s = flush(true);
  out.close();
  if (s) s = renameFile(temp, path_);
  if (!s) {
    // The removal's own error is dropped so that the caller gets the one that stopped the save.
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return s;
  }
  // file_ is still the old file here. The mark must follow the rename: a reader meeting it earlier
  // would find the same inode at the path and report damage.
  if (file_.isOpen()) (void)file_.append(encodeJournalEntry(0, JournalKind::Replaced));
  s = FileHandle::openAppending(path_, &file_);
  if (!s) return s;
  journalStart_ = journalPos_ = kIndexHeaderSize + length;
  // Begun writes belonged to the old journal; the new one starts empty.
  pending_.clear();
  return Status::ok();
}

}  // namespace xb
