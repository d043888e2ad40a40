// Runs killed at their step points (RunPoint.h), not at timed moments:
// after every kill each table opens through its open procedure with exactly
// the rows committed before (or, for a restore, exactly the archive's), a
// rerun finishes, and no earlier copy folder is written into. The suite
// cuts each run at the first, middle and last times it reaches a point;
// scripts/every-cut.sh cuts it at every one (minutes, not seconds).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "DataFolderFixture.h"
#include "MaintenanceFolder.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "data/maintenance/BackupRun.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunPoint.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

data::RunPoint gKillPoint;
int gKillAt = 0;

void killAtNth(data::RunPoint point) {
  if (point == gKillPoint && --gKillAt == 0) raise(SIGKILL);
}

// Runs `work` in a child killed at the `n`th time it reaches `point`; true
// when it was killed, false when it finished first.
template <typename Work>
bool killedAt(data::RunPoint point, int n, Work work) {
  pid_t child = fork();
  if (child == 0) {
    ScriptedMessageBoxes boxes;
    gKillPoint = point;
    gKillAt = n;
    data::setRunPointHook(killAtNth);
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int gReached = 0;

void countReach(data::RunPoint point) {
  if (point == gKillPoint) ++gReached;
}

// How many times `work`, run here to its end, reaches `point`.
template <typename Work>
int timesReached(data::RunPoint point, Work work) {
  gKillPoint = point;
  gReached = 0;
  data::setRunPointHook(countReach);
  work();
  data::setRunPointHook(nullptr);
  return gReached;
}

// The times to cut a run that reaches a point `total` times: the first
// ones, both sides of the middle and the last ones, or every one with
// PELMOR_EVERY_CUT set.
std::vector<int> cutsOf(int total) {
  std::set<int> at;
  if (std::getenv("PELMOR_EVERY_CUT"))
    for (int n = 1; n <= total; ++n) at.insert(n);
  else
    for (int n : {1, 2, 3, total / 2, total / 2 + 1, total - 1, total})
      if (n >= 1 && n <= total) at.insert(n);
  return {at.begin(), at.end()};
}

// Runs `work` on a copy of `data` at `scratch` (made anew).
template <typename Work>
auto onCopy(const fs::path& data, const fs::path& scratch, Work work) {
  return [&data, &scratch, work] {
    fs::remove_all(scratch);
    fs::copy(data, scratch, fs::copy_options::recursive);
    work(scratch);
  };
}

// A field as the program reads it: a copier writes a blank number as 0 and
// a blank logical as F, and moves memo texts to new blocks.
std::string value(const xb::Table& t, const xb::FieldDef& f) {
  switch (f.type) {
    case 'M':
      return t.getMemo(f.name);
    case 'N':
      return std::to_string(t.getDouble(f.name));
    case 'L':
      return t.getBool(f.name) ? "T" : "F";
    default:
      return t.getString(f.name);
  }
}

// Every live row of every registered table, field by field, each table
// opened through its open procedure.
std::map<std::string, std::vector<std::string>> dump(const fs::path& data) {
  std::map<std::string, std::vector<std::string>> out;
  for (const data::TableEntry& e : data::systemCheckTables()) {
    xb::Table t;
    xb::Status s = e.open(t, data);
    EXPECT_TRUE(s) << e.fileText << ": " << s.message().toStdString();
    std::vector<std::string>& rows = out[e.fileText];
    if (!s) continue;
    t.setOrder(0);
    for (xb::Status at = t.goTop(); at && !t.eof(); at = t.skip()) {
      if (t.deleted()) continue;
      std::string row;
      for (int i = 0; i < t.fieldCount(); ++i) {
        const xb::FieldDef& f = t.layout()[static_cast<size_t>(i)];
        row += value(t, f) + '|';
      }
      rows.push_back(row);
    }
  }
  return out;
}

// The sample folder with the first row of each table deleted, so that a
// pack has rows to drop.
void buildFolderWithDeletedRows(const fs::path& data) {
  ASSERT_TRUE(fixture::buildSampleDataFolder(data));
  for (const data::TableEntry& e : data::systemCheckTables()) {
    xb::Table t;
    ASSERT_TRUE(e.open(t, data)) << e.fileText;
    t.setOrder(0);
    if (!t.goTop() || t.eof()) continue;
    ASSERT_TRUE(t.lock());
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.commit());
    (void)t.unlock();
  }
}

// What a killed run may leave in TMP once a start has passed: the switch's
// lock and the mark of a switch finished, nothing else.
void expectNothingLeftInTmp(const fs::path& data) {
  for (const auto& entry : fs::directory_iterator(data / "TMP")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "RESTORE.LCK" || name == "RESTORE.END") << entry.path();
  }
}

// What a start tells, in its order: the killed runs, then the finished list.
QString startNotices(const fs::path& data) {
  QString told;
  for (const QString& n : data::takeKilledRuns(data)) told += n + '|';
  QString finished;
  xb::Status s = data::finishInterruptedRestore(data, &finished);
  told += s ? finished : s.message();
  data::removeLeftovers(data);
  return told;
}

}  // namespace

TEST(KilledAtPoints, ANormalCheckKeepsEveryRowAndARerunFinishes) {
  TempDir dir;
  fs::path data = dir / "data";
  buildFolderWithDeletedRows(data);
  const auto rows = dump(data);
  auto checkOf = [](const fs::path& folder) {
    data::SilentProgress silent;
    (void)data::NormalCheck(folder, data::systemCheckTables(), false, silent).run();
  };
  for (data::RunPoint point : {data::RunPoint::TablePacked, data::RunPoint::TableReleased}) {
    const int total = timesReached(point, onCopy(data, dir / "count", checkOf));
    EXPECT_GT(total, 30);  // one point a table
    for (int n : cutsOf(total)) {
      SCOPED_TRACE(n);
      ASSERT_TRUE(killedAt(point, n, [&] { checkOf(data); }));
      ASSERT_EQ(dump(data), rows);
    }
  }
  data::SilentProgress quiet;
  data::NormalCheck rerun(data, data::systemCheckTables(), false, quiet);
  ASSERT_TRUE(rerun.run()) << rerun.failure().toStdString();
  EXPECT_EQ(dump(data), rows);
}

TEST(KilledAtPoints, APreciseCheckKeepsEveryRowAndNoCopyIsWrittenTwice) {
  TempDir dir;
  fs::path data = dir / "data";
  buildFolderWithDeletedRows(data);
  const auto rows = dump(data);
  const QDateTime now(QDate(2024, 5, 15), QTime(10, 20));
  auto check = [&] {
    data::SilentProgress silent;
    (void)data::PreciseCheck(data, data::systemCheckTables(), true, silent).run(now);
  };
  // Early, middle and last points of each kind: every run copies all tables.
  for (data::RunPoint point :
       {data::RunPoint::FileCopiedAside, data::RunPoint::TableBuilt, data::RunPoint::MoveDone}) {
    int kills = 0;
    for (int n = 1, step = 1;; n += step, step += 2, ++kills) {
      auto before = fixture::copyFolders(data);
      if (!killedAt(point, n, check)) break;
      SCOPED_TRACE(n);
      (void)startNotices(data);
      ASSERT_EQ(dump(data), rows);
      for (const auto& [folder, files] : before) ASSERT_EQ(fixture::snapshot(folder), files);
    }
    EXPECT_GT(kills, 3);
  }
  fixture::expectRerunFinishesBesideEarlierCopies(data, now);
  EXPECT_EQ(dump(data), rows);
}

namespace {

// The registered tables a precise check changes visibly (its rebuilt table
// drops the deleted row, or starts empty), with their physical rows before.
std::map<fs::path, uint32_t> tablesTheCheckChanges(const fs::path& pristine, const fs::path& dir,
                                                   const QDateTime& now) {
  std::map<fs::path, uint32_t> before;
  for (const data::TableEntry& e : data::systemCheckTables()) {
    const std::string file = data::tableFileOf(e.fileText);
    before[file] = fixture::physicalRows(pristine / file);
  }
  const fs::path done = dir / "done";
  fs::copy(pristine, done, fs::copy_options::recursive);
  data::SilentProgress quiet;
  data::PreciseCheck check(done, data::systemCheckTables(), true, quiet);
  EXPECT_TRUE(check.run(now)) << check.failure().toStdString();
  std::map<fs::path, uint32_t> changed;
  for (const auto& [file, rows] : before)
    if (fixture::physicalRows(done / file) != rows) changed[file] = rows;
  return changed;
}

}  // namespace

// Killed while copying its tables aside, building them or switching them
// in: after the next start the folder is all old or all new, never some of
// each, the notice saying which, once, every row as it was, and nothing of
// the run left in TMP nor a half-made copy folder.
TEST(KilledAtPoints, APreciseCheckLeavesEveryTableOldOrEveryTableNew) {
  TempDir dir;
  const fs::path pristine = dir / "pristine";
  buildFolderWithDeletedRows(pristine);
  const auto rows = dump(pristine);
  const QDateTime now(QDate(2024, 5, 15), QTime(10, 20));
  const std::map<fs::path, uint32_t> changed = tablesTheCheckChanges(pristine, dir.path(), now);
  ASSERT_GE(changed.size(), 4u);
  auto checkOf = [&now](const fs::path& folder) {
    data::SilentProgress silent;
    (void)data::PreciseCheck(folder, data::systemCheckTables(), true, silent).run(now);
  };
  struct Cut {
    data::RunPoint point;
    bool allNew;
    bool copyKept;  // the copy folder was whole when the run was cut
  };
  const Cut cuts[] = {{data::RunPoint::FileCopiedAside, false, false},
                      {data::RunPoint::TableBuilt, false, true},
                      {data::RunPoint::MoveDone, true, true},
                      {data::RunPoint::SwitchRecorded, true, true},
                      {data::RunPoint::ListRemoved, true, true}};
  const fs::path run = dir / "run";
  for (const Cut& cut : cuts)
    for (int n : cutsOf(timesReached(cut.point, onCopy(pristine, dir / "count", checkOf)))) {
      SCOPED_TRACE(testing::Message() << int(cut.point) << " #" << n);
      ASSERT_TRUE(killedAt(cut.point, n, onCopy(pristine, run, checkOf)));
      const QString told = startNotices(run);
      int kept = 0;
      for (const auto& [file, before] : changed)
        kept += fixture::physicalRows(run / file) == before ? 1 : 0;
      EXPECT_EQ(kept, cut.allNew ? 0 : int(changed.size()));
      if (cut.allNew) {
        EXPECT_TRUE(told.contains(QStringLiteral("모든 테이블이 새로 만든 것"))) << told.toStdString();
      } else {
        EXPECT_TRUE(told.contains(QStringLiteral("모든 테이블이 검사 전 그대로"))) << told.toStdString();
      }
      EXPECT_EQ(told.contains(QStringLiteral("OLD2405151020")), cut.copyKept) << told.toStdString();
      EXPECT_EQ(fs::exists(run / "OLD2405151020"), cut.copyKept);
      EXPECT_TRUE(startNotices(run).isEmpty());  // told once
      EXPECT_EQ(dump(run), rows);
      expectNothingLeftInTmp(run);
    }
}

namespace {

// A folder, its backup, and rows committed after it: a restore of the
// archive brings back `archived` over `current`.
struct RestoreCase {
  fs::path data, archive;
  std::map<std::string, std::vector<std::string>> archived, current;
};

// Deletes the first live row of the registered table `file`.
void deleteFirstRow(const fs::path& data, const std::string& file) {
  const auto& tables = data::systemCheckTables();
  auto entry = std::find_if(tables.begin(), tables.end(), [&](const data::TableEntry& e) {
    return data::tableFileOf(e.fileText) == file;
  });
  ASSERT_NE(entry, tables.end());
  xb::Table t;
  ASSERT_TRUE(entry->open(t, data));
  t.setOrder(0);
  ASSERT_TRUE(t.goTop());
  if (t.eof()) return;
  ASSERT_TRUE(t.lock());
  ASSERT_TRUE(t.deleteRecord());
  ASSERT_TRUE(t.commit());
  (void)t.unlock();
}

void buildRestoreCase(const fs::path& dir, RestoreCase* c) {
  c->data = dir / "data";
  c->archive = dir / "SL.ZIP2";
  buildFolderWithDeletedRows(c->data);
  data::SilentProgress quiet;
  ASSERT_TRUE(data::BackupRun(c->data, data::backupTables(), quiet).run(c->archive));
  c->archived = dump(c->data);
  deleteFirstRow(c->data, "DRM.DBF");
  c->current = dump(c->data);
  ASSERT_NE(c->current, c->archived);
}

}  // namespace

TEST(KilledAtPoints, ARestoreLeavesTheRowsOfBeforeOrThoseOfTheArchive) {
  TempDir dir;
  fs::path data = dir / "data";
  buildFolderWithDeletedRows(data);
  fs::path archive = dir / "SL.ZIP2";
  data::SilentProgress quiet;
  ASSERT_TRUE(data::BackupRun(data, data::backupTables(), quiet).run(archive));
  const auto archived = dump(data);
  {
    const auto& tables = data::systemCheckTables();
    auto entry = std::find_if(tables.begin(), tables.end(), [](const data::TableEntry& e) {
      return data::tableFileOf(e.fileText) == "DRM.DBF";
    });
    ASSERT_NE(entry, tables.end());
    xb::Table drm;
    ASSERT_TRUE(entry->open(drm, data));
    ASSERT_TRUE(drm.goTop());
    ASSERT_TRUE(drm.lock());
    ASSERT_TRUE(drm.deleteRecord());  // committed after the backup
    ASSERT_TRUE(drm.commit());
    (void)drm.unlock();
  }
  const auto current = dump(data);
  ASSERT_NE(current, archived);
  // Killed while unpacking, while moving (both files of a table among
  // them), and at the moments after it: every next start says what the
  // folder then holds, once.
  auto restoreOf = [&](const fs::path& folder) {
    data::SilentProgress silent;
    (void)data::RestoreRun(folder, data::backupTables(), silent).run(archive);
  };
  for (data::RunPoint point : {data::RunPoint::MemberUnpacked, data::RunPoint::MoveDone,
                               data::RunPoint::SwitchRecorded, data::RunPoint::ListRemoved}) {
    const int total = timesReached(point, onCopy(data, dir / "count", restoreOf));
    const bool once = point == data::RunPoint::SwitchRecorded || point == data::RunPoint::ListRemoved;
    EXPECT_EQ(total > 10, !once);
    for (int n : cutsOf(total)) {
      fs::path copy = dir / "run";
      SCOPED_TRACE(testing::Message() << int(point) << " #" << n);
      ASSERT_TRUE(killedAt(point, n, onCopy(data, copy, restoreOf)));
      const QString told = startNotices(copy);
      auto after = dump(copy);
      ASSERT_TRUE(after == current || after == archived);
      EXPECT_EQ(after == archived, point != data::RunPoint::MemberUnpacked);
      if (after == archived) {
        EXPECT_TRUE(told.contains(QStringLiteral("끝냈습니다")) ||
                    told.contains(QStringLiteral("복구는 끝났습니다")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("그대로"))) << told.toStdString();
      } else {
        EXPECT_TRUE(told.contains(QStringLiteral("현재 자료는 그대로입니다"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("끝냈"))) << told.toStdString();
      }
      EXPECT_TRUE(startNotices(copy).isEmpty());  // told once
      expectNothingLeftInTmp(copy);
    }
  }
  restoreOf(data);
  EXPECT_EQ(dump(data), archived);
}

// A restore cut off while moving files, then a second attempt on another PC
// that still has a table open: refused, saying why, with the first run's
// unpacked files untouched; once the table is free, the next start
// finishes the first restore whole.
TEST(KilledAtPoints, ASecondRestoreNeverWrecksACutOffOne) {
  TempDir dir;
  RestoreCase c;
  buildRestoreCase(dir.path(), &c);
  ASSERT_TRUE(killedAt(data::RunPoint::MoveDone, 3, [&] {
    data::SilentProgress silent;
    (void)data::RestoreRun(c.data, data::backupTables(), silent).run(c.archive);
  }));
  ASSERT_TRUE(fs::exists(data::moveListPath(c.data)));
  const auto pending = fixture::snapshot(c.data / "TMP");
  {
    xb::Table drs;  // the other PC's open window
    ASSERT_TRUE(drs.open(c.data / "DRS.DBF"));
    data::SilentProgress quiet;
    data::RestoreRun again(c.data, data::backupTables(), quiet);
    xb::Status s = again.run(c.archive);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains(QStringLiteral("지난번에 끊긴 자료 복구를 마저 끝내야")))
        << s.message().toStdString();
    EXPECT_TRUE(s.message().contains(QStringLiteral("DRS.DBF")));
    EXPECT_EQ(fixture::snapshot(c.data / "TMP"), pending);
    // Nor does the start on a PC while that table is open.
    QString finished;
    EXPECT_FALSE(data::finishInterruptedRestore(c.data, &finished));
    data::removeLeftovers(c.data);
    EXPECT_EQ(fixture::snapshot(c.data / "TMP"), pending);
  }
  const QString told = startNotices(c.data);
  EXPECT_TRUE(told.contains(QStringLiteral("마저 끝냈습니다"))) << told.toStdString();
  EXPECT_EQ(dump(c.data), c.archived);
}

// A second restore, of another archive, cut off in its turn while it
// unpacks: the first run's list was finished before it began, so the next
// start finds the folder all of the first archive, never members of the
// second moved onto the first list's targets.
TEST(KilledAtPoints, ASecondRestoreCutOffInItsTurnLeavesTheFirstArchiveWhole) {
  TempDir dir;
  RestoreCase c;
  buildRestoreCase(dir.path(), &c);
  for (const data::TableEntry& e : data::systemCheckTables())
    deleteFirstRow(c.data, data::tableFileOf(e.fileText));
  const fs::path second = dir / "SECOND.ZIP2";
  int members = 0;
  {
    data::SilentProgress quiet;
    data::BackupRun backup(c.data, data::backupTables(), quiet);
    ASSERT_TRUE(backup.run(second));
    members = int(backup.archived().size());
  }
  ASSERT_TRUE(killedAt(data::RunPoint::MoveDone, 3, [&] {
    data::SilentProgress silent;
    (void)data::RestoreRun(c.data, data::backupTables(), silent).run(c.archive);
  }));
  ASSERT_TRUE(killedAt(data::RunPoint::MemberUnpacked, members - 1, [&] {
    data::SilentProgress silent;
    (void)data::RestoreRun(c.data, data::backupTables(), silent).run(second);
  }));
  const QString told = startNotices(c.data);
  EXPECT_TRUE(told.contains(QStringLiteral("현재 자료는 그대로입니다"))) << told.toStdString();
  EXPECT_EQ(dump(c.data), c.archived);
}
