// Leftovers of killed runs: each kind goes at the next sweep, a memo file a
// pack left aside that belongs to its table is put in place instead, and
// whatever another process still holds (its table open, the file itself
// locked, a restore running) stays until it lets go.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "MaintenanceFolder.h"
#include "TempDir.h"
#include "data/maintenance/FileHold.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "platform/table/FileHandle.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

struct LeftoverFolder {
  TempDir dir;
  fs::path data = dir / "data";
  LeftoverFolder() {
    fixture::buildMaintenanceFolder(data);
    writeFile(data / "DRM.DBF.tmp4711", readFile(data / "DRM.DBF"));
    writeFile(data / "COIN/DB202405.SMT.new", "memo file of another table");
    writeFile(data / "TMP/RESTORE/0", "an unpacked member");
    writeFile(data / "TMP/RESTORE/CHECK/DRM.DBF", "a member being checked");
  }
  std::vector<fs::path> kinds() const {
    return {data / "DRM.DBF.tmp4711", data / "COIN/DB202405.SMT.new", data / "TMP/RESTORE/0"};
  }
};

}  // namespace

TEST(Leftovers, EachKindGoesWhenNobodyHoldsIt) {
  LeftoverFolder f;
  auto tables = fixture::snapshot(f.data, {"TMP"});
  for (const char* left : {"DRM.DBF.tmp4711", "COIN/DB202405.SMT.new"}) tables.erase(left);
  // The name the engine gives a table it rebuilds today, as a killed pack
  // leaves it.
  const fs::path rebuilt = xb::temporaryBeside(f.data / "COIN/DB202405.DBF");
  writeFile(rebuilt, "a table half rebuilt");
  data::removeLeftovers(f.data);
  for (const fs::path& p : f.kinds()) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(rebuilt)) << rebuilt;
  EXPECT_FALSE(fs::exists(f.data / "TMP/RESTORE"));
  EXPECT_EQ(fixture::snapshot(f.data, {"TMP"}), tables);
}

TEST(Leftovers, AMemoFileSetAsideByAPackIsPutInPlace) {
  TempDir dir;
  fs::path data = dir / "data";
  fixture::buildMaintenanceFolder(data);
  std::string memo = readFile(data / "DRM.SMT");
  fs::rename(data / "DRM.SMT", data / "DRM.SMT.new");  // killed between the renames
  data::removeLeftovers(data);
  EXPECT_FALSE(fs::exists(data / "DRM.SMT.new"));
  EXPECT_EQ(readFile(data / "DRM.SMT"), memo);
}

TEST(Leftovers, WhatAnotherProcessHoldsStays) {
  LeftoverFolder f;
  writeFile(f.data / "DRX.DBF.tmp99", "a table being made where none stood");
  {
    xb::Table pack;  // another PC's pack holds its table
    data::FileHold locked, restoring;
    HeldByChild child([&] {
      return pack.open(f.data / "DRM.DBF", xb::OpenMode::Exclusive) &&
             locked.hold(f.data / "DRX.DBF.tmp99", true) &&
             data::holdRestoreLock(f.data, &restoring);
    });
    ASSERT_TRUE(child.held());
    EXPECT_EQ(data::removeLeftovers(f.data), std::vector<fs::path>{f.data / "COIN/DB202405.SMT.new"});
    EXPECT_TRUE(fs::exists(f.data / "DRM.DBF.tmp4711"));
    EXPECT_TRUE(fs::exists(f.data / "DRX.DBF.tmp99"));
    EXPECT_TRUE(fs::exists(f.data / "TMP/RESTORE/0"));
  }
  data::removeLeftovers(f.data);
  EXPECT_FALSE(fs::exists(f.data / "DRM.DBF.tmp4711"));
  EXPECT_FALSE(fs::exists(f.data / "DRX.DBF.tmp99"));
  EXPECT_FALSE(fs::exists(f.data / "TMP/RESTORE/0"));
}

TEST(Leftovers, UnpackedMembersAnUnfinishedMoveListNeedsStay) {
  LeftoverFolder f;
  writeFile(data::moveListPath(f.data), "a list the next start finishes");
  data::removeLeftovers(f.data);
  EXPECT_TRUE(fs::exists(f.data / "TMP/RESTORE/0"));
}

// A mark or list whose atomic write was killed before its rename leaves
// its temporary file: it goes at the next sweep however young, unless a
// run writing its list now holds the restore lock.
TEST(Leftovers, TemporaryWritesOfKilledRunsGo) {
  LeftoverFolder f;
  const fs::path old = f.data / "TMP/PRECISE.RUN.tmp.Ab12Cd";
  const fs::path fresh = f.data / "TMP/RESTORE.MOV.tmp.Zx98Yw";
  writeFile(old, "a mark being written");
  writeFile(fresh, "a list being written now");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  {
    data::FileHold restoring;
    HeldByChild child([&] { return bool(data::holdRestoreLock(f.data, &restoring)); });
    ASSERT_TRUE(child.held());
    data::removeLeftovers(f.data);
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
  }
  data::removeLeftovers(f.data);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_FALSE(fs::exists(fresh));
}
