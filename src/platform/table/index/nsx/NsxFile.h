// One NSX file on disk as a page store: whole-page reads through a small
// cache, writes in place, new pages from the free chain or the file's end,
// freed pages into the chain, and the header (update counter, free head,
// file end) written back after each batch of changes. Other processes
// change the file between our batches; refresh() re-reads the header and
// forgets every cached page once its counter, free head or file end moved,
// so a page another PC changed is read again.
//
// Locks: the byte another xBase engine uses for the same file (its default
// lock scheme), shared while reading, exclusive while changing, so this
// engine and that one exclude each other. Used by one thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/index/nsx/NsxHeader.h"
#include "platform/table/index/nsx/NsxPageStore.h"

namespace xb::nsx {

// The index file's lock byte in the other engine's default scheme.
constexpr uint64_t kIndexLockOffset = 1000000000;

struct NewTag {
  std::string name;
  TagHeader header;  // root is set here
};

class NsxFile : public PageStore {
 public:
  NsxFile() = default;
  NsxFile(NsxFile&&) = default;
  NsxFile& operator=(NsxFile&&) = default;

  // Opens an existing file and reads its header. Fails with NotFound,
  // Corrupt (header page short or not decoding) or IoError.
  static Status open(const std::filesystem::path& path, NsxFile* out, bool readOnly = false);
  // Creates (or truncates) the file with `tags`, each an empty tree.
  static Status create(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                       NsxFile* out);

  bool isOpen() const { return file_.isOpen(); }
  int fd() const { return file_.fd(); }
  uint64_t inode() const { return file_.inode(); }
  Status size(uint64_t* bytes) const { return file_.size(bytes); }
  void close();
  const FileHeader& header() const { return header_; }
  // The header of tag i (0-based, directory order) and its page address.
  Status tag(size_t i, TagHeader* out, uint32_t* address);

  Status read(uint32_t address, char* page) override;
  Status write(uint32_t address, const char* page) override;
  Status allocate(uint32_t* address) override;
  Status release(uint32_t address) override;

  // Writes the header with the counter moved on, when anything changed
  // since the last commit.
  Status commit();
  // Re-reads the header; *moved (optional) tells whether another writer
  // changed the file since we last looked (the cache is then emptied).
  // REQUIRES: our own changes committed (their free head and file end are
  // replaced by the file's).
  Status refresh(bool* moved = nullptr);

  // stopgap: changes and reads under the lock
  void setTableFile(const FileHandle* table) { table_ = table; }
  Status beginChange(std::chrono::milliseconds timeout, bool* moved = nullptr);
  struct TableWrite {
    uint64_t offset = 0;
    std::string bytes;
  };
  Status endChange(const std::vector<TableWrite>& tableWrites = {});
  void abandonChange();
  Status beginRead(std::chrono::milliseconds timeout, bool* moved = nullptr);
  void endRead();
  // This engine's note of the table's row count, written with the header.
  void noteTableRows(uint32_t rows) { header_.note = TableNote{rows, 0}; }
  // Tells every process reading this file that it was replaced by a new
  // one at its path, and ends the change begun. REQUIRES: a change begun.
  Status markReplaced();

  // The file's lock byte, shared or exclusive, waiting up to `timeout`.
  // Fails with LockBusy.
  Status lock(bool exclusive, std::chrono::milliseconds timeout);
  void unlock();

 private:
  uint64_t offsetOf(uint32_t address) const;
  bool validAddress(uint32_t address) const;
  void keep(uint32_t address, const char* page);
  uint32_t pageStep() const { return header_.large ? 1 : uint32_t(kPageSize); }

  FileHandle file_;
  const FileHandle* table_ = nullptr;
  FileHeader header_;
  bool dirty_ = false;
  bool locked_ = false;
  std::unordered_map<uint32_t, Page> cache_;
};

}  // namespace xb::nsx
