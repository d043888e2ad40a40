// The normal check keeps its window's file gauge moving while one large
// table is packed and re-indexed, so the window repaints throughout.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataFolderFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/maintenance/NormalCheck.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace {

struct RecordedProgress final : data::RunProgress {
  std::vector<std::pair<QString, int>> files;
  void overall(int, int) override {}
  void file(const QString& label, int percent) override { files.emplace_back(label, percent); }
};

// Enough closed trips to span several chunks of the engine's row walk.
void addManyTrips(const std::filesystem::path& dbf, int count) {
  xb::Table trips;
  XB_ASSERT_OK(trips.open(dbf));
  XB_ASSERT_OK(trips.lockTable());
  for (int i = 1; i <= count; ++i) {
    XB_ASSERT_OK(trips.appendBlank());
    XB_ASSERT_OK(trips.setString("DRH04", "2024.05." + std::to_string(10 + i % 20)));
    XB_ASSERT_OK(trips.setString("DRH10", "D" + std::to_string(i % 50)));
    XB_ASSERT_OK(trips.commit());
  }
  XB_ASSERT_OK(trips.unlock());
}

TEST(NormalCheck, ALargeTableMovesTheFileGaugeWhileItIsPacked) {
  TempDir dir;
  XB_ASSERT_OK(fixture::buildSampleDataFolder(dir.path()));
  addManyTrips(dir.path() / "DRH.DBF", 30000);

  RecordedProgress progress;
  data::NormalCheck check(dir.path(), data::systemCheckTables(), false, progress);
  ASSERT_TRUE(check.run()) << check.failure().toStdString();

  int between = 0;  // the label also names the memo file: "DRH.DBF/SMT"
  for (const auto& [shown, percent] : progress.files) {
    if (shown.startsWith(QStringLiteral("인덱스검사: DRH.DBF")) && percent > 0 && percent < 100) {
      ++between;
    }
  }
  EXPECT_GE(between, 2) << "the gauge stood still while DRH.DBF was packed";
}

// The closing records' table is made by the first closing that needs one:
// a folder without it lacks nothing.
TEST(NormalCheck, AFolderWithoutClosingRecordsYetChecksClean) {
  TempDir dir;
  XB_ASSERT_OK(fixture::buildSampleDataFolder(dir.path()));
  std::filesystem::remove(dir.path() / "CLOSEREC.DBF");
  RecordedProgress progress;
  data::NormalCheck check(dir.path(), data::systemCheckTables(), false, progress);
  EXPECT_TRUE(check.run()) << check.failure().toStdString();
  EXPECT_TRUE(check.problems().empty());
}

// A table cut short by a crash (its header still counts rows the file lost):
// the office's open reads the whole rows, and the normal check packs it to
// them, every row intact and no blank row in place of the lost ones.
TEST(NormalCheck, PacksATableCutShortToItsWholeRows) {
  TempDir dir;
  XB_ASSERT_OK(fixture::buildSampleDataFolder(dir.path()));
  const std::filesystem::path dbf = dir.path() / "DRH.DBF";
  uint32_t before = 0;
  {
    xb::Table trips;
    XB_ASSERT_OK(trips.open(dbf));
    before = trips.recCount();
  }
  addManyTrips(dbf, 9);
  const std::string bytes = readFile(dbf);
  const uint32_t header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
  const uint32_t row = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
  const uint32_t whole = before + 6;
  std::filesystem::resize_file(dbf, header + uint64_t(whole) * row + row / 3);

  RecordedProgress progress;
  data::NormalCheck check(dir.path(), data::systemCheckTables(), false, progress);
  ASSERT_TRUE(check.run()) << check.failure().toStdString();

  EXPECT_EQ(std::filesystem::file_size(dbf), header + uint64_t(whole) * row + 1);
  xb::Table trips;
  XB_ASSERT_OK(trips.open(dbf));
  EXPECT_EQ(trips.recCount(), whole);
  for (uint32_t r = before + 1; r <= whole; ++r) {
    XB_ASSERT_OK(trips.goTo(r));
    EXPECT_FALSE(trips.getTrimmed("DRH10").empty()) << r;
  }
}

}  // namespace
