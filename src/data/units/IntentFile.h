// One intent file on disk (IntentFormat.h), held under an exclusive lock on
// the file's first byte for as long as this object lives: the lock is how
// other PCs tell a unit at work (lock refused) from one abandoned by a dead
// process (lock granted). A recovery takes the second byte first, so that
// a unit at work and a file another recovery is taking back look
// different. The locks are open-file-description locks, so they die with
// the process, and two objects of one process exclude each other too.
//
// A record guards row bytes written right after it, which the system may
// write out at any moment: so that the folder's machine losing its power
// never leaves a row changed on the disk without the record that takes it
// back, the file's name (and the UNDO folder's, which another unit may have
// just made) is on the disk before append() returns the first time, and
// the record itself is flushed by the row write it guards, as soon as it
// must be (xb::WriteAhead). A file cut back to its empty form (markEmpty())
// keeps its name for the next unit.
//
// Owns its descriptor; closing (or destroying) releases the lock and leaves
// the file where it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/units/IntentFormat.h"
#include "platform/table/ChangeOwner.h"
#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"
#include "platform/table/WriteAhead.h"

namespace data {

// <dataFolder>/UNDO, where intent files live. It exists while one does;
// whoever ends a recovery, or a process its idle files (IntentPool.h),
// removes it once it is empty.
std::filesystem::path undoFolderOf(const std::filesystem::path& dataFolder);

// Removes <dataFolder>/UNDO when no file is left in it (refused otherwise).
// A unit making its file meanwhile makes the folder again (create()).
void removeEmptyUndoFolder(const std::filesystem::path& dataFolder);

class IntentFile {
 public:
  IntentFile() = default;
  ~IntentFile();
  IntentFile(const IntentFile&) = delete;
  IntentFile& operator=(const IntentFile&) = delete;

  // Makes a new intent file with a name no other process or PC uses, locks
  // it and writes its header, without waiting for the disk (a unit that
  // writes no row needs none of it on the disk). Fails with IoError (nothing left
  // behind) naming `savedTable`, the table whose save needs the file: the
  // office knows no intent files.
  xb::Status create(const std::filesystem::path& dataFolder,
                    const std::filesystem::path& savedTable);

  // Takes an existing file for its recovery: Abandoned when its owner is
  // gone (both locks are then held until close()); Live when its unit is at
  // work, or the file is gone or was replaced (its owner removed it at its
  // commit point); Recovering when another recovery holds it. Nothing is
  // held but on Abandoned.
  enum class Claim { Abandoned, Live, Recovering };
  Claim claimForRecovery(const std::filesystem::path& file);

  bool isOpen() const { return file_.isOpen(); }
  const std::filesystem::path& path() const { return path_; }

  // Appends one record and leaves its flush to *flush, for the row write
  // the record guards; without `flush`, waits until it is on the disk. A
  // created file's first record of a unit comes after the unit's mark, in
  // the same write (IntentFormat.h). A failure names the record's table.
  // REQUIRES: created or claimed.
  xb::Status append(const intent::Record& record, xb::WriteAhead* flush = nullptr);
  // `s` told as the save of the table this file serves failing, when it
  // names this file: the office knows no intent files.
  xb::Status asSaveError(xb::Status s) const;
  // The owner the index changes of the unit at work name: this file's unit
  // mark. REQUIRES: created, a record appended since the last markEmpty().
  xb::ChangeOwner owner() const;
  // Cuts the file to its first `size` bytes (a torn last record dropped
  // before anything is appended after it), on the disk. REQUIRES: claimed.
  xb::Status truncate(uint64_t size);
  // Cuts the file back to its empty form, on the disk, when it holds a
  // record: for a unit, its commit point (or the end of its rollback), after
  // which the file serves the next unit. REQUIRES: created.
  xb::Status markEmpty();
  // Whether the file holds no record. REQUIRES: open.
  bool holdsNoRecord() const;
  // Whether the file is still the one at its path (nobody removed it).
  bool stillNamed() const { return isOpen() && sameFile(path_); }
  // The table a failure of a reused file names from now on.
  void serve(const std::filesystem::path& savedTable) { savedTable_ = savedTable; }
  // The whole file. REQUIRES: open.
  xb::Status readAll(std::string* bytes) const;
  // Removes the file and releases the lock; the UNDO folder stays for
  // removeEmptyUndoFolder().
  xb::Status remove();
  // Removes a file that holds no record, and releases the lock. A file
  // that cannot be removed is left: it has nothing to undo, and the next
  // recovery removes it.
  void discard();
  // Renames the file to <name>.BAD beside it, so it is never applied, and
  // releases the lock.
  xb::Status setAside();
  void close();

 private:
  bool lockAndCheck(const std::filesystem::path& file);
  bool sameFile(const std::filesystem::path& file) const;
  // Flushes the UNDO folder and the data folder holding it.
  xb::Status makeNameDurable();

  xb::FileHandle file_;
  bool durableName_ = false;  // the file's name is known on the disk
  std::filesystem::path path_;
  std::filesystem::path savedTable_;  // what a failure names, when created here
  uint64_t size_ = 0;
  bool created_ = false;  // made here for units, not claimed
  uint32_t units_ = 0;    // the units this file served: the last one's mark
};

}  // namespace data
