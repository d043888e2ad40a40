// The delete-all clearing without its window: empties every registered
// table and deletes the monthly cash books (COIN), the yearly planners
// (TIME) and the long-named tables of DATA.
//
// All or nothing: every registered table and every file to delete is first
// opened exclusively, and all are held so at once; only when every one is
// held is anything emptied or deleted. A table missing or in use elsewhere
// leaves every table as it was, where emptying table by table would stop
// half-way with some tables emptied. Indexes are deleted only of tables so
// held (the emptied ones are rebuilt by their open procedures), never from
// under another PC's open table. The files deleted by name are only locked,
// never read as tables: one that is no table at all goes like the others,
// with its memo, index and index rollback (.NSJ) files.
//
// A switch another run left cut off (MoveList.h) is finished first, or
// nothing is cleared (problems() then names the move list, with why): its
// list would otherwise put files of before back over the cleared tables.
#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "data/maintenance/RunProgress.h"
#include "data/tables/TableRegistry.h"

namespace data {

class DeleteAllRun {
 public:
  DeleteAllRun(std::filesystem::path dataFolder, std::vector<TableEntry> tables,
               RunProgress& progress);

  // The files the clearing deletes: COIN "DB*.DBF" of 12 characters, TIME
  // "SL"+year+".DBF", DATA "*.DBF" of more than 10 characters (full names).
  std::vector<std::filesystem::path> folderFiles() const;

  // Logs "ALL"/"정리"/"ALLCLEAR" in the change log, clears, and logs the row
  // again in the emptied log. True when everything was emptied and deleted;
  // otherwise problems() names the files missing, busy or not deletable
  // (or the move list that could not be finished).
  bool ClearAll(const QDateTime& now);
  const std::vector<std::string>& problems() const { return problems_; }
  // Why, in Korean, for each of problems() in its order.
  const std::vector<QString>& reasons() const { return reasons_; }

 private:
  void logClearing(const QDateTime& now);
  void record(const std::filesystem::path& file, const QString& reason);

  std::filesystem::path data_;
  std::vector<TableEntry> tables_;
  RunProgress& progress_;
  std::vector<std::string> problems_;
  std::vector<QString> reasons_;
};

// True when a table at `dbf` opens exclusively (nobody else holds it).
bool TestExclusiveOpen(const std::filesystem::path& dbf);

}  // namespace data
