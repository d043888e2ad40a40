// The precise check of the system check, without its window: copies every
// table aside into OLD<stamp>, rebuilds the tables of an old layout (all,
// with "전체자료적용") and fills them again through their copiers.
//
// Never rebuilt in place. Every new table is built from the copy in a
// staging folder of the run's own (Leftovers.h), its row count checked
// against the copy; only when all are built are they switched in together,
// the old ones held exclusively, through the move list (MoveList.h): a
// failed copier leaves every old table whole, and a kill leaves the folder
// all old or, once the next start (or run) finishes the list, all new.
// The switch takes the restore lock, one switch at a time.
//
// With "우편번호검사" the postcode table goes first, copied aside and
// rebuilt on every run; the templates of COIN, TIME and MONTH are made when
// missing once the folder tables are rebuilt.
//
// Every memo is read before anything is copied; the rows whose memo cannot
// be read whole are listed (memoDamage()), and a table whose memo file is
// missing gets an empty one (madeMemos()), so that it opens and is backed
// up again.
//
// The copy folder is never written twice: when OLD<stamp> exists (a second
// run in the same minute) the next free minute's stamp is taken, so every
// copy keeps the name "OLD" + YYMMDDHHMM. The copies are checked byte for
// byte, and the free space for them and the rebuilt tables, before any
// table is rebuilt.
#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "data/maintenance/FreeSpace.h"
#include "data/maintenance/MemoScan.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunProgress.h"
#include "data/tables/TableRegistry.h"

namespace data {

class PreciseCheck {
 public:
  // `withPostcode`: "우편번호검사", the postcode table copied aside and
  // rebuilt too (a missing one recorded).
  PreciseCheck(std::filesystem::path dataFolder, std::vector<TableEntry> tables, bool full,
               RunProgress& progress, bool withPostcode = false);

  // True when nothing was recorded and no step failed. A run that stops
  // before its switch begins (refused, or a copy or build that failed)
  // leaves no copy folder and nothing in TMP but the switch's lock.
  bool run(const QDateTime& now);

  // Replaces the file system's own figure (the default) for the data
  // folder: the tests' way to a disk too small for the copies.
  void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

  // The copy folder this run wrote (OLD + stamp), once run() has chosen it.
  const std::filesystem::path& copyFolder() const { return copy_; }
  // Names of the files in use elsewhere or missing (nothing copied or
  // rebuilt then), or of the file whose step failed.
  const std::vector<std::string>& problems() const { return problems_; }
  // The step that failed (copy, space, create, copier, row count), or empty.
  const QString& failure() const { return failure_; }
  // The rows whose memo could not be read whole, per table (the rebuilt
  // tables keep of each what the memo file still held).
  const std::vector<MemoDamage>& memoDamage() const { return memoDamage_; }
  // The memo files this run made empty where a table had lost its own.
  const std::vector<std::string>& madeMemos() const { return madeMemos_; }
  // " NAME.SMT" for each registered table without "/SMT" that has a memo
  // file anyway (copied too); the window adds it to its caption.
  const QString& captionNote() const { return captionNote_; }

 private:
  struct Item;
  std::vector<Item> plan() const;
  // Everything after the switch's lock and the run's mark are taken:
  // holds, memo reading, copies, builds and the switch. `switchBegun` is
  // set once the move list may have been written.
  bool checkAndSwitch(StagingFolder& ownFolder, RunMark& running, bool* switchBegun);
  bool copyAside(const std::vector<Item>& items);
  // Builds the new table of `item` in `staging` and adds its switch to
  // `switching`.
  bool build(const Item& item, const std::filesystem::path& staging,
             std::vector<MoveStep>* switching);
  // The templates of COIN, TIME and MONTH, made when missing.
  bool createTemplates();
  void fail(const std::string& file, const QString& why);

  std::filesystem::path data_;
  std::vector<TableEntry> tables_;
  bool full_;
  bool withPostcode_;
  RunProgress& progress_;
  FreeSpace freeSpace_;
  std::filesystem::path copy_;
  std::vector<std::string> problems_;
  QString failure_;
  QString captionNote_;
  std::vector<MemoDamage> memoDamage_;
  std::vector<std::string> madeMemos_;
};

// True when `current` has as many fields as `reference` and, for every
// field of the reference, a field of the same name, type and width.
bool CompareTableStructure(const xb::Table& reference, const xb::Table& current);

}  // namespace data
