// An owned POSIX file descriptor with whole-buffer positional reads and
// writes, the only way the table engine touches its files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"

namespace xb {

class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens for reading and writing; `create` makes the file empty: new, or
  // a file of the folder's own emptied, anything else standing at its name
  // (a link, a second name of a file elsewhere) removed first, never written
  // through. Every file (by each call below too) is opened relative to its
  // folder's descriptor, never through a link, and refused unless it is a
  // regular file on the folder's disk. Fails with NotFound or IoError.
  static Status open(const std::filesystem::path& path, bool create, FileHandle* out);
  // Makes a new file that every user of the folder may write (as the
  // umask allows), relative to its folder's descriptor, failing with IoError
  // (EEXIST) when anything (a link too) stands at the name.
  static Status createNew(const std::filesystem::path& path, FileHandle* out);
  // Opens an existing file for reading and writing or, when `readOnly` is
  // asked or the file cannot be opened for writing (no write permission, a
  // read-only disk), for reading only; readOnly() tells which. Fails with
  // NotFound or IoError.
  static Status openExisting(const std::filesystem::path& path, bool readOnly, FileHandle* out);
  // Creates a file for scratch data in `folder` that no other process can
  // open or find, and that is gone once closed or the process dies: an
  // unnamed file, or where the filesystem has none, a new file of an
  // unguessable name removed at once. Fails with IoError.
  static Status createScratch(const std::filesystem::path& folder, FileHandle* out);

  bool isOpen() const { return fd_ >= 0; }
  // Opened for reading only: every write fails.
  bool readOnly() const { return readOnly_; }
  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  void close();

  // Reads exactly n bytes at offset; fewer available is Corrupt.
  Status readAt(uint64_t offset, size_t n, char* out) const;
  // One piece of readEach(): n bytes at offset into out.
  struct Piece {
    uint64_t offset = 0;
    size_t n = 0;
    char* out = nullptr;
  };
  // Reads every piece as readAt() would, and fails as the first piece that
  // fails would; the pieces go to the kernel in batches, so that many small
  // reads cost a few system calls (one read per piece where batches are not
  // offered).
  Status readEach(const std::vector<Piece>& pieces) const;
  // Reads up to n bytes; *got tells how many (0 at end of file).
  Status readSome(uint64_t offset, size_t n, char* out, size_t* got) const;
  Status writeAt(uint64_t offset, std::string_view bytes) const;
  // One piece of writeEach(): `bytes` at `offset` of `file`.
  struct WritePiece {
    const FileHandle* file = nullptr;
    uint64_t offset = 0;
    std::string_view bytes;
  };
  // Writes every piece as writeAt() would, and fails as the first piece
  // that fails would; the pieces, of any files, go to the kernel in
  // batches, so that many writes cost a few system calls. No order among
  // them is promised: whatever must follow one of them is asked after this
  // returns.
  static Status writeEach(const std::vector<WritePiece>& pieces);
  Status size(uint64_t* out) const;
  Status truncate(uint64_t size) const;
  // Waits until every byte written so far (and the file's length) is on
  // the disk. The file's name is the folder's: see syncFolder().
  Status sync() const;
  // sync() of each of `files`, the flushes asked of the disk together, so
  // that they cost about one flush's wait rather than one each; the disk
  // may finish them in any order. Fails as the first file that failed.
  static Status syncTogether(const std::vector<const FileHandle*>& files);
  // Identity of the open file, to tell a renamed-over file from this one.
  uint64_t inode() const;

 private:
  // Opens with `flags`, or for reading only when writing is denied and
  // `orReading` allows it.
  static Status openAs(const std::filesystem::path& path, int flags, bool orReading,
                       FileHandle* out);

  int fd_ = -1;
  bool readOnly_ = false;
  std::filesystem::path path_;
  mutable uint64_t inode_ = 0;  // once asked: an open file keeps its identity
};

// How messages name a file to the operator: its name without the folder.
QString shownName(const std::filesystem::path& path);
// `s` with " (NAME)" added when it failed and its message names no file of
// `path`'s table yet (NAME.DBF, NAME.SMT, ...), so that every message tells
// which table it is about.
Status namingFile(Status s, const std::filesystem::path& path);

// The Korean I/O error for a failed call on `path`.
Status ioError(const std::filesystem::path& path, int err);
Status corruptFile(const std::filesystem::path& path);

// Renames `from` over `to` and flushes the folder, so the rename survives a
// crash.
Status renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; a missing one is no error.
Status removeFile(const std::filesystem::path& path);
// Makes a folder; *made tells whether it was not there before.
Status makeFolder(const std::filesystem::path& path, bool* made);
// Removes a folder when it is empty; false when it is not removed.
bool removeEmptyFolder(const std::filesystem::path& path);
// Waits until the names made, renamed and removed in `folder` so far are on
// the disk: a file just made is lost with the machine's power until then.
Status syncFolder(const std::filesystem::path& folder);

// How often this process waited for the disk to flush (one file, or files
// asked together), and how many files those flushes covered, folders
// included: what the benchmarks report.
struct DiskWaits {
  uint64_t waits = 0;
  uint64_t files = 0;
};
DiskWaits diskWaits();

// TEST HOOK, for the power-cut tests only: told of every change the engine
// asks of the disk through this file layer, before it is made (names made:
// after), in the order asked, so that a test can tell what the disk may
// hold had the power gone at any point. While one is installed, flushes
// are told to it and not asked of the system: the watch stands for the
// disk. Used from one thread.
class FileLayerWatch {
 public:
  virtual ~FileLayerWatch() = default;
  virtual void writing(const FileHandle& file, uint64_t offset, std::string_view bytes) = 0;
  virtual void truncating(const FileHandle& file, uint64_t size) = 0;
  virtual void syncing(const FileHandle& file) = 0;
  // Flushes asked together (FileHandle::syncTogether()), which the disk
  // may finish in any order: by default told as one flush after another.
  virtual void syncingTogether(const std::vector<const FileHandle*>& files) {
    for (const FileHandle* f : files) syncing(*f);
  }
  virtual void made(const std::filesystem::path& path) = 0;  // a file or a folder
  virtual void removing(const std::filesystem::path& path) = 0;
  virtual void renaming(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual void syncingFolder(const std::filesystem::path& folder) = 0;
};
// Installs `watch` (nullptr: none) for every file of the process.
void setFileLayerWatch(FileLayerWatch* watch);
// Whether a watch is installed.
bool fileLayerWatched();

// `path` with its extension replaced; keeps the case style of the original
// extension ("A.DBF" -> "A.NSX", "a.dbf" -> "a.nsx").
std::filesystem::path siblingFile(const std::filesystem::path& path, std::string_view ext);

// A new temporary name to build a replacement of `path` under, in the same
// folder so the final rename stays on one filesystem; nobody can guess it.
std::filesystem::path temporaryBeside(const std::filesystem::path& path);

}  // namespace xb
