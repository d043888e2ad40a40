// The backup history: newest first, at most 51 rows, a damaged file set aside.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "data/maintenance/BackupHistory.h"

namespace fs = std::filesystem;

// Adds 52 rows, one more than the limit, and reads them through a second object so that they come
// from the file. SL52 down to SL2 makes 51.
TEST(BackupHistory, KeepsTheNewestFiftyOneRowsAcrossReloads) {
  TempDir dir;
  data::BackupHistory history(dir / "ZIP2LOG.TMP");
  history.load();
  EXPECT_TRUE(history.rows().empty());
  for (int day = 1; day <= 52; ++day) {
    char stamp[17];
    // Keeps the dates valid and rising: day 27 gives 2024.01.28, day 28 gives 2024.02.01. The text
    // is 16 characters, plus the terminator 17.
    std::snprintf(stamp, sizeof stamp, "2024.%02d.%02d 09:30", 1 + day / 28, 1 + day % 28);
    ASSERT_TRUE(history.add({stamp, "OFFICE-PC1", "/backup/SL" + std::to_string(day) + ".ZIP2"}));
  }
  data::BackupHistory reread(dir / "ZIP2LOG.TMP");
  reread.load();
  ASSERT_EQ(reread.rows().size(), 51u);
  EXPECT_EQ(reread.rows().front().dir, "/backup/SL52.ZIP2");
  EXPECT_EQ(reread.rows().back().dir, "/backup/SL2.ZIP2");  // the first one dropped
  EXPECT_EQ(reread.rows().front().userName, "OFFICE-PC1");
}

TEST(BackupHistory, DamagedFileIsKeptAsBadAndTheHistoryStartsEmpty) {
  TempDir dir;
  writeFile(dir / "ZIP2LOG.TMP", "TPF0\x0bTdxMemData garbage of another program");
  data::BackupHistory history(dir / "ZIP2LOG.TMP");
  history.load();
  EXPECT_TRUE(history.rows().empty());
  EXPECT_EQ(readFile(dir / "ZIP2LOG.BAD"), "TPF0\x0bTdxMemData garbage of another program");
  ASSERT_TRUE(history.add({"2024.05.15 10:00", "PC", "/b/SL.ZIP2"}));
  // Loading again shows that the new row reached a fresh file and that nothing of the damaged one
  // came back.
  history.load();
  EXPECT_EQ(history.rows().size(), 1u);
}
