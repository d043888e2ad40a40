// The system check's precondition on the reception table.
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/TripTables.h"
#include "platform/table/Table.h"
#include "shell/startup/ReceptionPrecondition.h"

namespace {

// Checks the clean-up of the reception table that precedes the system check. The precondition gets
// the folder and a way to open the table; this helper supplies the real opening, holding the
// folder by reference, so the TempDir must outlive it. A missing table passes, an unreadable one
// fails.
ReceptionTableOpener openerIn(const TempDir& dir) {
  return [&dir](xb::Table& t) { return DRDTableOpen(t, dir.path()); };
}

}  // namespace

TEST(ReceptionPrecondition, AMissingReceptionTableDoesNotBlockTheSystemCheck) {
  TempDir dir;
  bool opened = false;
  // This opener would succeed, so the flag is what shows that it was not called.
  EXPECT_TRUE(receptionPreconditionHolds(dir.path(), [&](xb::Table&) {
    opened = true;
    return xb::Status::ok();
  }));
  EXPECT_FALSE(opened);
}

TEST(ReceptionPrecondition, ClearsUnfinishedAndCancelledRows) {
  TempDir dir;
  ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF"));
  {
    // The inner block ends the use of this table before the check opens it by itself.
    xb::Table drd;
    ASSERT_TRUE(DRDTableOpen(drd, dir.path()));
    // The second row has no date and the third is marked "Y"; both must go. The first and the last
    // stay, "N" counting as not cancelled.
    struct Row {
      const char* drd04;
      const char* drd20;
    } rows[] = {{"2024.03.05", ""}, {"", ""}, {"2024.03.05", "Y"}, {"2024.03.06", "N"}};
    for (const Row& r : rows) {
      ASSERT_NO_FATAL_FAILURE(addRow(drd, {{"DRD04", r.drd04}, {"DRD20", r.drd20}}));
    }
  }
  EXPECT_TRUE(receptionPreconditionHolds(dir.path(), openerIn(dir)));
  xb::Table drd;
  ASSERT_TRUE(DRDTableOpen(drd, dir.path()));
  drd.setOrder(0);
  std::vector<std::string> left;
  ASSERT_TRUE(drd.goTop());
  while (!drd.eof()) {
    left.push_back(drd.getTrimmed("DRD04") + "/" + drd.getTrimmed("DRD20"));
    ASSERT_TRUE(drd.skip(1));
  }
  EXPECT_EQ(left, (std::vector<std::string>{"2024.03.05/", "2024.03.06/N"}));
}

TEST(ReceptionPrecondition, FailsWhenTheTableCannotBeOpened) {
  TempDir dir;
  // The file exists, so the pass for a missing table does not apply and the failed opening
  // decides.
  writeFile(dir / "DRD.DBF", "not a table");
  EXPECT_FALSE(receptionPreconditionHolds(dir.path(), openerIn(dir)));
}
