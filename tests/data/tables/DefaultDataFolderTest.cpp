// A first start's data folder, and the sample folder the tests share.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFolderFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/TableRegistry.h"
#include "data/tables/TripTables.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// The target is a subfolder that does not exist yet, so the call has to create the data folder
// itself as well as its contents.
TEST(DefaultDataFolder, MakesTheFoldersEveryTableAndTheTemplates) {
  TempDir dir;
  const fs::path folder = dir / "data";
  ASSERT_TRUE(data::makeDefaultDataFolder(folder).isOk());
  for (const char* sub : {"COIN", "TIME", "MONTH", "DATA", "IMAGE", "LOG", "sys", "TMP", "BackUp"})
    EXPECT_TRUE(fs::is_directory(folder / sub)) << sub;
  // Taken from the registry rather than a list here, so a newly registered table is covered too.
  for (const data::TableEntry& e : data::systemCheckTables())
    EXPECT_TRUE(fs::exists(folder / data::tableFileOf(e.fileText))) << e.fileText;
  for (const char* file : {"POSTCODE.DBF", "MONTH/DRMON.DBF", "COIN/SLCOIN.DBF", "TIME/SLTIME.DBF"})
    EXPECT_TRUE(fs::exists(folder / file)) << file;
  // Tables are left for their open procedures to index.
  EXPECT_FALSE(fs::exists(folder / "DRM.NSX"));
}

// The sample folder holds three customers. Still counting three after the second call shows that
// the existing DRM.DBF was not replaced by an empty table.
TEST(DefaultDataFolder, LeavesWhatExistsAlone) {
  TempDir dir;
  ASSERT_TRUE(fixture::buildSampleDataFolder(dir.path()).isOk());
  ASSERT_TRUE(data::makeDefaultDataFolder(dir.path()).isOk());
  xb::Table drm;
  ASSERT_TRUE(DRMTableOpen(drm, dir.path()).isOk());
  EXPECT_EQ(drm.recCount(), 3u);
}

TEST(DefaultDataFolder, SampleFolderHoldsCustomersShopsDriversAndTrips) {
  TempDir dir;
  XB_ASSERT_OK(fixture::buildSampleDataFolder(dir.path()));

  xb::Table drm;
  ASSERT_TRUE(DRMTableOpen(drm, dir.path()).isOk());
  // `seek` searches the selected order, so the telephone order has to be chosen before looking for
  // the digits.
  ASSERT_TRUE(drm.setOrder(std::string_view("CID12")));
  ASSERT_TRUE(drm.seek("01012345678", false).isOk());
  ASSERT_TRUE(drm.found());
  EXPECT_EQ(drm.getTrimmed("SLM01"), fixture::cp("김철수"));

  xb::Table drh;
  ASSERT_TRUE(DRHTableOpen(drh, dir.path()).isOk());
  // The key is the number right-aligned in ten places, nine spaces and a 1; an unpadded 1 would be
  // a different key.
  ASSERT_TRUE(drh.seek("         1", false).isOk());
  EXPECT_TRUE(drh.found());
  EXPECT_EQ(drh.getTrimmed("DRH04"), "2024.05.01");
  EXPECT_EQ(drh.keyCount(), 3u);

  xb::Table drd;
  ASSERT_TRUE(DRDTableOpen(drd, dir.path()).isOk());
  // `goTop` goes to the first row of the selected order, so the expected reception 2 depends on
  // choosing this tag first.
  ASSERT_TRUE(drd.setOrder(std::string_view("DRD0430")));
  ASSERT_TRUE(drd.goTop().isOk());
  EXPECT_EQ(drd.getTrimmed("DRD30"), "2");  // newest reception of the day first
}

}  // namespace
