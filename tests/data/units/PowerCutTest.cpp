// The folder's own machine losing its power in the middle of the desk's
// work: receptions saved, trips closed one by one, closings undone, enough
// rows for the index pages to split, all through one intent file that each
// unit empties at its commit point for the next, and index rollback files
// left hot by units that ended (dropped at the open, not taken back). The
// work runs once on a disk that records every change (PowerCutDisk.h);
// then, at hundreds of instants with fixed seeds (most of them where the
// order of writes shows: inside changes of an index, around its rollback
// file's and the intent file's writes), the folder is made to
// hold what the disk may hold had the power gone there, and opened as the
// next start opens it: every unit must be whole or absent, every unit
// reported committed there, and every tag the same as one built anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "PowerCutDisk.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/tables/TableProcedures.h"
#include "data/units/IntentPool.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/ChangeOwner.h"
#include "platform/table/index/nsx/NsxLayout.h"
#include "platform/table/index/nsx/NsxRollback.h"

namespace fs = std::filesystem;
using data::C;
using data::M;
using data::N;

namespace powercut {

// RECV: waiting receptions; TRIP: closed trips with a memo; STAT rows
// "1" trips, "2" receptions (count and fares of each), "3" units committed
// and the fares of all rows. The WHO tags' wide keys split pages soon.
const data::TableDef& recvTable() {
  static const data::TableDef def{"RECV.DBF",
                                  {C("NO", 10), N("FARE", 7), C("WHO", 60)},
                                  0,
                                  {data::tag("NO"), data::tag("WHO", "WHO+NO")}};
  return def;
}
const data::TableDef& tripTable() {
  static const data::TableDef def{"TRIP.DBF",
                                  {C("NO", 10), N("FARE", 7), C("WHO", 60), M("NOTE")},
                                  0,
                                  {data::tag("NO"), data::tag("WHO", "WHO+NO")}};
  return def;
}
const data::TableDef& statTable() {
  static const data::TableDef def{
      "STAT.DBF", {C("NO", 10), N("CNT", 10), N("AMT", 12)}, 0, {data::tag("NO")}};
  return def;
}
const std::vector<const data::TableDef*>& allTables() {
  static const std::vector<const data::TableDef*> all{&recvTable(), &tripTable(), &statTable()};
  return all;
}

struct Desk {
  xb::Table recv, trip, stat;
  xb::Status open(const fs::path& folder) {
    xb::Status s = data::openTable(recvTable(), recv, folder);
    if (s) s = data::openTable(tripTable(), trip, folder);
    if (s) s = data::openTable(statTable(), stat, folder);
    return s;
  }
};

std::string noteOf(const std::string& no) { return cp("운행 ") + no; }

// The reception's number, stored padded as NO is.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

xb::Status lockStats(data::UnitOfWork& unit, Desk& d) {
  for (uint32_t r = 1; r <= 3; ++r) unit.lockRow(d.stat, r);
  return unit.begin();
}

xb::Status addToStat(data::UnitOfWork& unit, Desk& d, uint32_t row, int64_t count, int64_t amount) {
  xb::Status s = d.stat.goTo(row);
  if (s) s = unit.update(d.stat, data::RowChange().add("CNT", count).add("AMT", amount));
  return s;
}

xb::Status saveReception(Desk& d, const fs::path& folder, int64_t fare, const std::string& who) {
  data::UnitOfWork unit(folder);
  unit.lockTable(d.recv);
  xb::Status s = lockStats(unit, d);
  std::string no;
  if (s) {
    s = unit.appendNumbered(d.recv, "NO", data::RowChange().setInt("FARE", fare).setText("WHO", who),
                            &no);
  }
  if (s) s = addToStat(unit, d, 2, 1, fare);
  if (s) s = addToStat(unit, d, 3, 1, fare);
  return s ? unit.commit() : s;
}

// Moves the live row `recNo` of `from` to `to` as one unit: a closing
// (reception to trip, with its memo) or its undoing.
xb::Status moveRow(Desk& d, const fs::path& folder, bool closing, uint32_t recNo) {
  xb::Table& from = closing ? d.recv : d.trip;
  xb::Table& to = closing ? d.trip : d.recv;
  data::UnitOfWork unit(folder);
  unit.lockRow(from, recNo);
  unit.lockTable(to);
  xb::Status s = lockStats(unit, d);
  if (s) s = from.goTo(recNo);
  const std::string no = from.getString("NO");
  const int64_t fare = from.getInt("FARE");
  data::RowChange row;
  row.setText("NO", no).setInt("FARE", fare).setText("WHO", from.getString("WHO"));
  if (closing) row.setMemo("NOTE", noteOf(trimmed(no)));
  if (s) s = unit.remove(from);
  if (s) s = unit.append(to, row);
  const int64_t sign = closing ? 1 : -1;
  if (s) s = addToStat(unit, d, 1, sign, sign * fare);
  if (s) s = addToStat(unit, d, 2, -sign, -sign * fare);
  if (s) s = addToStat(unit, d, 3, 1, 0);
  return s ? unit.commit() : s;
}

std::vector<uint32_t> liveRows(xb::Table& t) {
  std::vector<uint32_t> rows;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    if (t.goTo(r) && !t.deleted()) rows.push_back(r);
  }
  return rows;
}

// The desk's work; `committed[i]` is how many changes the disk had been
// asked for when the i-th unit's commit returned.
void runDesk(const fs::path& folder, const PowerCutDisk& disk, uint32_t seed,
             std::vector<size_t>* committed) {
  Desk d;
  XB_ASSERT_OK(d.open(folder));
  std::mt19937 random(7 + seed);
  auto done = [&](const xb::Status& s) {
    XB_EXPECT_OK(s);
    if (s) committed->push_back(disk.changes());
  };
  auto pick = [&](xb::Table& t) {
    const std::vector<uint32_t> rows = liveRows(t);
    return rows.empty() ? 0 : rows[random() % rows.size()];
  };
  for (int i = 0; i < 30; ++i) {
    // Names of little common prefix: the leaves' compression keeps few per page.
    std::string who = cp("고객 ");
    for (size_t n = 20 + random() % 40; n > 0; --n) who += char('a' + random() % 26);
    done(saveReception(d, folder, 1000 + int64_t(random() % 9000), who));
    if (i % 3 != 0) {
      if (uint32_t r = pick(d.recv)) done(moveRow(d, folder, true, r));
    }
    if (i % 7 == 6) {
      if (uint32_t r = pick(d.trip)) done(moveRow(d, folder, false, r));
    }
  }
  // A close-all's run of closings.
  for (int i = 0; i < 10; ++i) {
    if (uint32_t r = pick(d.recv)) done(moveRow(d, folder, true, r));
  }
  // The process ends: its idle intent file goes.
  data::releaseIntentFiles();
}

xb::Status makeDesk(const fs::path& folder) {
  for (const data::TableDef* def : allTables()) {
    if (xb::Status s = data::createTable(*def, folder / def->fileName); !s) return s;
  }
  Desk d;
  xb::Status s = d.open(folder);
  for (int r = 1; s && r <= 3; ++r) {
    s = tryAddRow(d.stat, {{"NO", std::string(9, ' ') + std::to_string(r)},
                           {"CNT", int64_t(0)},
                           {"AMT", int64_t(0)}});
  }
  return s;
}

// Every tag's order of rows, and its key count, in table order.
std::string tagWalks(Desk& d) {
  std::string out;
  for (xb::Table* t : {&d.recv, &d.trip, &d.stat}) {
    for (int tag = 1; tag <= t->tagCount(); ++tag) {
      t->setOrder(tag);
      out += t->path().filename().string() + " tag " + std::to_string(tag) + " keys " +
             std::to_string(t->keyCount()) + ":";
      xb::Status s = t->goTop();
      for (int n = 0; s && !t->eof() && n <= 100000; ++n, s = t->skip())
        out += " " + std::to_string(t->recNo());
      if (!s) out += " failed: " + s.message().toStdString();
      out += "\n";
    }
    t->setOrder(0);
  }
  return out;
}

// What is wrong with the rows: a unit torn, a memo lost, a committed unit
// missing; empty when nothing.
std::string checkRows(Desk& d, size_t committedUnits, size_t begunUnits) {
  std::string wrong;
  struct Sum {
    int64_t count = 0, amount = 0;
  } trips, receptions;
  for (uint32_t r : liveRows(d.recv)) {
    (void)d.recv.goTo(r);
    ++receptions.count;
    receptions.amount += d.recv.getInt("FARE");
  }
  for (uint32_t r : liveRows(d.trip)) {
    (void)d.trip.goTo(r);
    ++trips.count;
    trips.amount += d.trip.getInt("FARE");
    if (d.trip.getString("NOTE") != noteOf(trimmed(d.trip.getString("NO"))))
      wrong += "trip row " + std::to_string(r) + " lost its memo\n";
  }
  auto stat = [&](uint32_t row, const char* field) {
    (void)d.stat.goTo(row);
    return d.stat.getInt(field);
  };
  if (stat(1, "CNT") != trips.count || stat(1, "AMT") != trips.amount)
    wrong += "trips counted " + std::to_string(stat(1, "CNT")) + "/" +
             std::to_string(stat(1, "AMT")) + ", rows hold " + std::to_string(trips.count) + "/" +
             std::to_string(trips.amount) + "\n";
  if (stat(2, "CNT") != receptions.count || stat(2, "AMT") != receptions.amount)
    wrong += "receptions counted " + std::to_string(stat(2, "CNT")) + "/" +
             std::to_string(stat(2, "AMT")) + ", rows hold " + std::to_string(receptions.count) +
             "/" + std::to_string(receptions.amount) + "\n";
  if (stat(3, "AMT") != trips.amount + receptions.amount)
    wrong += "fares of all rows counted " + std::to_string(stat(3, "AMT")) + "\n";
  const int64_t units = stat(3, "CNT");
  if (units < int64_t(committedUnits) || units > int64_t(begunUnits))
    wrong += std::to_string(units) + " units there, " + std::to_string(committedUnits) +
             " were committed\n";
  return wrong;
}

// The folder opened as the next start opens it; what is wrong with it,
// empty when nothing.
std::string check(const fs::path& folder, size_t committedUnits, size_t begunUnits) {
  std::string wrong, walked;
  {
    Desk d;
    if (xb::Status s = d.open(folder); !s) return "open: " + s.message().toStdString();
    wrong = checkRows(d, committedUnits, begunUnits);
    walked = tagWalks(d);
  }
  if (fs::exists(folder / "UNDO")) wrong += "an intent file stayed\n";
  // The same rows with their tags built anew.
  TempDir fresh;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".DBF" || ext == ".SMT") fs::copy_file(entry.path(), fresh.path() / entry.path().filename());
  }
  Desk rebuilt;
  if (xb::Status s = rebuilt.open(fresh.path()); !s) return wrong + "rebuild: " + s.message().toStdString();
  const std::string expected = tagWalks(rebuilt);
  if (walked != expected) wrong += "tags differ from a rebuild:\n" + walked + "rebuilt:\n" + expected;
  return wrong;
}

// Whether an index's rollback file in `folder` holds a change whose unit
// had ended: the image the open is to drop, not take back.
bool leftByAnEndedUnit(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".NSJ") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xb::nsx::RollbackImage image;
    if (xb::nsx::decodeRollback(bytes, &image) && !image.owner.file.empty() &&
        !xb::ownerWorks(folder, image.owner))
      return true;
  }
  return false;
}

// check() in a child process, so that nothing this process caches of the
// files sees them change.
std::string checkInChild(const fs::path& folder, size_t committedUnits, size_t begunUnits) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    const std::string wrong = check(folder, committedUnits, begunUnits);
    (void)!::write(out[1], wrong.data(), wrong.size());
    _exit(0);
  }
  ::close(out[1]);
  std::string wrong;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) wrong.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) wrong += "the check died of signal " + std::to_string(WTERMSIG(status));
  return wrong;
}

// Stretches of changes the order of writes turns on, [first, last] each,
// by kind: the inside of a change of an index (from just after its image
// was stored to just after its header was written: table bytes and pages
// written while the image is to be on the disk already), just around a
// rollback file written (an image stored or emptied), just around an
// intent file written or cut (a record, a commit point).
using Stretch = std::pair<size_t, size_t>;
std::vector<std::vector<Stretch>> orderingStretches(const PowerCutDisk& disk) {
  const size_t changes = disk.changes();
  std::vector<std::vector<Stretch>> kinds(3);
  size_t lastImage = SIZE_MAX;
  for (size_t i = 0; i < changes; ++i) {
    const PowerCutDisk::Told t = disk.told(i);
    const std::string ext = fs::path(t.file).extension().string();
    const Stretch around{i, std::min(i + 1, changes)};
    if (ext == ".NSX" && t.write && t.offset == 0 && lastImage != SIZE_MAX) {
      kinds[0].push_back({lastImage + 1, std::min(i + 2, changes)});
      lastImage = SIZE_MAX;
    }
    if (ext == ".NSJ" && t.write) {
      kinds[1].push_back(around);
      lastImage = i;
    }
    if (ext == ".UOW") kinds[2].push_back(around);
  }
  return kinds;
}

// `cuts` instants to cut the power at: a quarter spread over all the
// changes, the rest within the stretches the order of writes turns on,
// where a write put out of its place shows: half inside changes of an
// index, an eighth each around rollback and intent files.
std::vector<size_t> cutInstants(const PowerCutDisk& disk, size_t cuts, std::mt19937& random) {
  const size_t changes = disk.changes();
  const std::vector<std::vector<Stretch>> kinds = orderingStretches(disk);
  const size_t inIndex = kinds[0].empty() ? 0 : cuts / 2;
  const size_t byFiles = kinds[1].empty() || kinds[2].empty() ? 0 : cuts / 8;
  const size_t spread = cuts - inIndex - 2 * byFiles;
  std::vector<size_t> instants;
  auto pick = [&](const std::vector<Stretch>& stretches, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const size_t from = i * stretches.size() / count;
      const size_t to = std::max((i + 1) * stretches.size() / count, from + 1);
      const auto [first, last] = stretches[from + random() % (to - from)];
      instants.push_back(first + random() % (last - first + 1));
    }
  };
  for (size_t i = 0; i < spread; ++i)
    instants.push_back(i * changes / spread + random() % (changes / spread));
  pick(kinds[0], inIndex);
  pick(kinds[1], byFiles);
  pick(kinds[2], byFiles);
  return instants;
}

TEST(PowerCut, EveryUnitWholeOrAbsentAndEveryTagAsRebuiltWhereverThePowerGoes) {
  TempDir dir;
  XB_ASSERT_OK(makeDesk(dir.path()));
  // Long runs by hand: PELMOR_POWER_CUTS=3000 (the suite's keeps to a
  // minute), and other work and instants with PELMOR_POWER_SEED=1, 2, ...
  const char* seedAsked = std::getenv("PELMOR_POWER_SEED");
  const uint32_t seed = seedAsked ? uint32_t(std::atol(seedAsked)) : 0;
  PowerCutDisk disk(dir.path());
  std::vector<size_t> committed;
  runDesk(dir.path(), disk, seed, &committed);
  disk.stop();
  ASSERT_FALSE(HasFailure());
  const size_t changes = disk.changes();
  ASSERT_GT(changes, 1000u);
  // Pages beyond the file header and each tag's header and root: leaves split.
  for (const char* index : {"RECV.NSX", "TRIP.NSX"})
    EXPECT_GT(fs::file_size(dir.path() / index), 5 * xb::nsx::kPageSize) << index;

  const char* asked = std::getenv("PELMOR_POWER_CUTS");
  const size_t cuts = std::clamp<size_t>(asked ? size_t(std::atol(asked)) : 200, 1, changes);
  std::mt19937 random(11 + seed);
  const std::vector<size_t> instants = cutInstants(disk, cuts, random);
  int torn = 0, endedUnitsImages = 0;
  std::string first;  // the first three
  auto cutAt = [&](size_t cut) {
    const uint32_t seed = random();
    size_t kept = 0;
    while (kept < committed.size() && committed[kept] <= cut) ++kept;
    disk.putBack(cut, seed);
    endedUnitsImages += leftByAnEndedUnit(dir.path());
    const std::string wrong = checkInChild(dir.path(), kept, committed.size());
    if (wrong.empty()) return;
    if (++torn <= 3)
      first += "power cut before change " + std::to_string(cut) + " of " + std::to_string(changes) +
               " (seed " + std::to_string(seed) + "):\n" + wrong;
  };
  for (const size_t cut : instants) cutAt(cut);
  // And inside flushes asked together: some of their files flushed, the
  // others not.
  const std::vector<size_t>& inside = disk.insideGroups();
  ASSERT_FALSE(inside.empty());
  const size_t groupCuts = std::min(inside.size(), cuts / 2);
  for (size_t i = 0; i < groupCuts; ++i) cutAt(inside[random() % inside.size()]);
  EXPECT_EQ(torn, 0) << "of " << cuts + groupCuts << " power cuts; the first three:\n" << first;
  // Units flush no emptied rollback file: many cuts leave an ended unit's.
  EXPECT_GT(endedUnitsImages, int(cuts / 10));
}

}  // namespace powercut
