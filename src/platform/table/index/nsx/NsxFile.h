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
//
// Changes: between beginChange() and endChange() written pages stay in
// memory (read() serves them); endChange() puts the before-images of all it
// will overwrite into the rollback file beside the index (NsxRollback.h),
// then writes, then empties it, so a change lands whole or, once taken
// back by the next process to lock the file, not at all, whenever the
// writer is killed, or the folder's machine loses its power: each step is
// on the disk before the next begins (endChange()), so a change costs two
// waits for the disk (its files' flushes asked together). A change made for
// an owner that ends its work on the disk later (ChangeOwner.h) names it in
// its image, which is then dropped, not taken back, once that work ended.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/MappedPrefix.h"
#include "platform/table/WriteAhead.h"
#include "platform/table/index/nsx/NsxHeader.h"
#include "platform/table/index/nsx/NsxPageCache.h"
#include "platform/table/index/nsx/NsxPageStore.h"
#include "platform/table/index/nsx/NsxRollback.h"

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

  // Opens an existing file and reads its header under the shared lock (a
  // change a dead writer left is taken back by the first beginRead() or
  // beginChange(), which read the header again). Fails with NotFound,
  // Corrupt (header page short or not decoding), LockBusy or IoError. Its rollback
  // file is the one beside `path` (siblingFile(path, "NSJ")), here and in
  // create().
  // `readOnly` opens it for reading only (no change can begin).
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
  // Corrupt when it does not decode or its root is no page of the file;
  // *treeLost (optional) tells the latter: the tag's definition is then
  // known, its tree is not.
  Status tag(size_t i, TagHeader* out, uint32_t* address, bool* treeLost = nullptr);

  // Pages only from the cache (a walk's step between reads, under no
  // lock): a page not cached fails with LockBusy, nothing is read.
  void readCachedOnly(bool on) { cachedOnly_ = on; }

  // Within a change a written page is kept in memory until endChange();
  // outside one it is written in place at once.
  Status read(uint32_t address, char* page) override;
  Status view(uint32_t address, Page* scratch, const char** page) override;
  // Keeps the nodes of the pages it keeps while their bytes stay (up to
  // kDecodedBudget bytes of them); a page written in the change begun is
  // decoded at every call.
  Status decode(uint32_t address, KeyFormat f, std::string_view prev,
                std::shared_ptr<const Node>* out) override;
  Status decodeUnkept(uint32_t address, KeyFormat f, std::string_view prev, Node* scratch,
                      std::shared_ptr<const Node>* kept, bool* held) override;
  Status write(uint32_t address, const char* page) override;
  std::shared_ptr<Node> spareNode() override { return cache_.spareNode(); }
  // Within a change the node stays beside the page written, and goes to the
  // cache with it once the change lands.
  Status writeDecoded(uint32_t address, const char* page, KeyFormat f, std::string_view prev,
                      std::shared_ptr<Node> node) override;
  Status allocate(uint32_t* address) override;
  Status release(uint32_t address) override;
  // Reads the page needed first when it is not held, with the pages after
  // it in the pass that lie next to it in the file (up to
  // PageCache::kRunPages), in one read into the cache's run (held, not
  // kept); pages that cannot be read are left to read().
  void prefetch(std::span<const uint32_t> addresses, bool backward = false) override;

  // The table (.DBF) file whose bytes a change also writes; its
  // before-images go back with the pages', read through `view` (optional,
  // a mapping of the table) where it holds them. Not owned; they must stay
  // open while this file is used, or be set again.
  void setTableFile(const FileHandle* table, MappedPrefix* view = nullptr) {
    table_ = table;
    tableView_ = view;
  }

  // Begins a change: the exclusive lock (waiting up to `timeout`, LockBusy
  // otherwise), then what a writer killed mid-change left behind (a "hot"
  // rollback file) taken back, then the header re-read (as refresh():
  // *moved tells whether another writer changed the file since we last
  // looked). Fails with the lock held by no one; with Corrupt when the
  // change left behind can no longer be taken back (the file was written
  // over since, or it is read-only): the index may then disagree with its
  // table and is to be built anew (changeLeft() tells which).
  // REQUIRES: no change or read begun.
  Status beginChange(std::chrono::milliseconds timeout, bool* moved = nullptr);
  // beginChange() for a change that only marks the file replaced
  // (markReplaced()): a change left behind that can no longer be taken back
  // stays where it is, outdated by the new file's rename.
  Status beginReplacing(std::chrono::milliseconds timeout);
  enum class ChangeLeft {
    None,
    WrittenOver,  // another program wrote the index after the writer died
    ReadOnly,     // found on a file opened for reading only
  };
  // Whether the rollback file may hold a change to take back, looked at
  // without the lock (a live writer's change in flight counts): false only
  // when it is open and holds none now.
  bool changeMayBeLeft();
  // Why the last beginRead() or beginChange() refused a change left behind.
  ChangeLeft changeLeft() const { return changeLeft_; }
  struct TableWrite {
    uint64_t offset = 0;
    std::string bytes;
  };
  // The table's length and its bytes from `from` to its end.
  struct TableEnd {
    uint64_t length = 0;
    uint64_t from = 0;
    std::string bytes;
  };
  // The table's end as the caller found it under the table's append lock,
  // held since, so that nobody moved it: the change begun takes the table's
  // length and the before-images of its bytes there from it instead of
  // asking the file. REQUIRES: a change begun; forgotten when it ends.
  void knowTableEnd(const TableEnd& end) { tableEnd_ = end; }
  // Ends a change, all or nothing even if the process is killed at any
  // instant: the before-images of every page the change wrote (the header
  // page too) and of the table's bytes under `tableWrites` go to the
  // rollback file first, in one write; then the table bytes, the pages and
  // the header with the counter moved on (always, even when no page
  // changed: other processes learn of a table row write through the
  // counter); then the rollback file is emptied; then the lock goes. The
  // images are flushed to the disk before the writes, with the caller's own
  // record `ahead` (WriteAhead.h), and the files written before the images
  // are emptied, each pair of flushes asked together (the emptying reaches
  // the disk with the next change's images, or when whoever commits on this
  // change flushes the rollback file; an owned change's image needs
  // neither, ChangeOwner.h). On a
  // failed write everything written is taken back and the error returned.
  // REQUIRES: a change begun.
  Status endChange(const std::vector<TableWrite>& tableWrites = {}, WriteAhead* ahead = nullptr);
  // Drops a change (nothing of it was written) and lets go of the lock.
  void abandonChange();
  // Tells every process reading this file that a new one replaces it at its
  // path (its header no longer decodes), dropping what the change begun
  // wrote but holding it, so nobody reads or writes the file between this
  // and the rename of the new one; then abandonChange(), or
  // unmarkReplaced() first when no new file came. REQUIRES: a change begun.
  Status markReplaced();
  // Writes the header back as the change found it. REQUIRES: a change begun.
  Status unmarkReplaced();
  // This engine's note of the table's row count and stamp, written with
  // the header by the next endChange().
  void noteTable(uint32_t rows, uint64_t stamp, std::optional<uint32_t> deleted) {
    const uint16_t rounds = header_.note ? header_.note->rounds : 0;
    header_.note = TableNote{rows, stamp, 0, deleted, rounds};
  }
  // For reading: the shared lock (LockBusy after `timeout`); a hot rollback
  // found then (its writer is dead: no live writer holds the lock while we
  // hold it shared) is taken back first under the exclusive lock; then the
  // header re-read (as refresh()). endRead() lets go.
  // REQUIRES: no change or read begun.
  Status beginRead(std::chrono::milliseconds timeout, bool* moved = nullptr);
  void endRead();

  // Writes the header with the counter moved on, when anything changed
  // since the last commit. Outside changes only.
  Status commit();
  // A read without the lock while the header page is still the one the
  // last look found (one read of it: no change committed since, so the
  // pages cached then are still the file's); *begun false otherwise. The
  // first page not cached takes the shared lock (waiting up to `timeout`)
  // and goes on under it when the header is still that one and no change
  // waits to be taken back; otherwise that read fails with LockBusy and
  // the caller starts again with beginRead(). endRead() ends it.
  // REQUIRES: no change or read begun.
  Status beginOptimisticRead(std::chrono::milliseconds timeout, bool* begun);
  // Re-reads the header; *moved (optional) tells whether another writer
  // changed the file since we last looked (the cache is then emptied).
  // REQUIRES: our own changes committed (their free head and file end are
  // replaced by the file's).
  Status refresh(bool* moved = nullptr);

  // The file's lock byte, shared or exclusive, waiting up to `timeout`.
  // Fails with LockBusy.
  Status lock(bool exclusive, std::chrono::milliseconds timeout);
  void unlock();

 private:
  enum class Held { Nothing, Read, Change };

  uint64_t offsetOf(uint32_t address) const;
  // The node writeDecoded() left beside a page written in the change begun,
  // when it was decoded as asked; else null.
  std::shared_ptr<const Node> pendingNode(uint32_t address, KeyFormat f,
                                          std::string_view prev) const;
  // read() and view(): *out is the page kept in memory, or `page` read into.
  Status pageAt(uint32_t address, char* page, const char** out);
  // The header page as the file holds it now: through the mapping where
  // there is one, else read.
  Status readHeaderPage(Page* page);
  bool validAddress(uint32_t address) const;
  // Corrupt unless the free chain's head is none or a page marked free (the
  // change's own pages included): a chain gone round into pages in use.
  Status freeHeadHolds();
  // Whether the file at this one's path is still this one: a rebuild
  // renames its new file over it, and the rollback file beside the path
  // and every write belong to the one there now. `size` (optional) gets
  // its length then.
  bool stillAtPath(uint64_t* size = nullptr) const;
  void keep(uint32_t address, const char* page);
  // The page written in the change begun at `address`, made when there is none.
  Page& pendingPage(uint32_t address);
  // Lets go of what the change begun wrote, pages and nodes, and of what
  // it was told of the table's end.
  void forgetPending();
  uint32_t pageStep() const { return header_.large ? 1 : uint32_t(kPageSize); }

  // Maps the header page and opens the rollback file beside `path`
  // if there is one.
  Status besideRollback(const std::filesystem::path& path);
  Status misuse() const;
  // The folder of the index and its rollback file.
  std::filesystem::path besideIndex() const;
  // Opens the rollback file if it is not open yet; a missing one is made
  // with `create` (under the exclusive lock), else left for later. Looked
  // for again only once the header's counter moved since it was missing.
  Status openRollback(bool create);
  // After the rollback file was made: the header written with the counter
  // moved on, so that every process that found none looks again before
  // this file guards a change. REQUIRES: the exclusive lock.
  Status announceRollback(const Page& header);
  // REQUIRES: the exclusive lock. *tookBack tells whether pages changed.
  // `replacing` leaves an outdated change where it is.
  Status takeBackHot(bool* tookBack, bool replacing);
  // Whether `page` is the header page the last look found, and a header
  // that alone tells the file's end.
  bool lastLook(const Page& page) const;
  // An optimistic read's first miss: the shared lock, when nothing changed.
  Status lockForMiss();
  // The lock, a hot rollback taken back, the header re-read.
  Status begin(bool exclusive, std::chrono::milliseconds timeout, bool* moved,
               bool replacing = false);
  // The refusal of a change left behind that cannot be taken back.
  Status leftBehind(ChangeLeft why);
  Status writeChange(const std::vector<TableWrite>& tableWrites, const Page& header,
                     WriteAhead* ahead);
  // Flushes the index file, the table when `table`, and `ahead`, together.
  Status flushChange(bool table, WriteAhead* ahead) const;
  Status beforeImages(const std::vector<TableWrite>& tableWrites, const Page& header,
                      RollbackImage* out);
  Status writeInPlace(const std::vector<TableWrite>& tableWrites, const Page& header) const;

  FileHandle file_;
  MappedPrefix headerView_;  // the header page, looked at by every read
  FileHeader header_;
  Page headerBytes_{};  // the header page header_ was decoded from
  bool headerKnown_ = false;
  bool dirty_ = false;
  bool locked_ = false;
  Held held_ = Held::Nothing;
  // Pages as on disk (16 MB): the upper levels of every tag and the leaves
  // last read; and as many of them decoded as kDecodedBudget holds (a
  // decoded leaf takes about twice its page). Both grow only as pages are
  // read, up to a tag of about a million keys whole, so that seeks all over
  // it read and decode each page once.
  static constexpr size_t kDecodedBudget = size_t(24) << 20;
  PageCache cache_{16384, kDecodedBudget};
  std::map<uint32_t, Page> pending_;          // written in the change begun
  struct PendingNode {
    KeyFormat format;
    std::string prev;
    std::shared_ptr<Node> node;
  };
  std::map<uint32_t, PendingNode> pendingNodes_;  // the nodes of some of them (writeDecoded())
  // Entries of the two let go of by the last changes, taken again by the
  // next: every change writes a few pages, and a page's entry is a
  // kilobyte of memory to find each time.
  std::vector<decltype(pending_)::node_type> sparePages_;
  std::vector<decltype(pendingNodes_)::node_type> spareNodes_;
  FileHeader before_;                          // header_ when it began
  // The file's length as the change begun found it under its lock, which
  // nobody else extends the file without; unknown once a change left
  // behind was taken back.
  std::optional<uint64_t> sizeAtBegin_;
  std::filesystem::path rollbackPath_;
  RollbackFile rollback_;
  RollbackImage changeImage_;         // the last change's, its buffers kept for the next
  std::optional<TableEnd> tableEnd_;  // knowTableEnd()
  // The header's counter and rounds when the rollback file was last found
  // missing.
  std::optional<uint32_t> rollbackMissingAt_;
  ChangeLeft changeLeft_ = ChangeLeft::None;
  const FileHandle* table_ = nullptr;
  MappedPrefix* tableView_ = nullptr;
  bool cachedOnly_ = false;
  bool optimistic_ = false;  // beginOptimisticRead() without the lock yet
  std::chrono::milliseconds optimisticWait_{0};
};

}  // namespace xb::nsx
