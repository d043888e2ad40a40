// The branch-address tidy command: which words move, rows whose line 2 is
// filled left alone, the address key rewritten, and a row locked by another
// process stopping the run with the rows before it done.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "ShopFixture.h"
#include "customers/shops/ShopAddressTidy.h"
#include "customers/shops/ShopSave.h"

using namespace shoptest;

TEST(ShopAddressTidy, TrailingWordsThatStartWithADigitMoveToLineTwo) {
  const struct {
    const char* line1;
    const char* stays;
    const char* moves;
  } cases[] = {{"서울 중구 태평로 123-4 2층", "서울 중구 태평로", "123-4 2층"},
               {"부산 해운대구", "부산 해운대구", ""},
               {"123 456", "123", "456"},  // the first word always stays
               {"대전 1동 한빛아파트", "대전 1동 한빛아파트", ""},
               {"", "", ""}};
  // Words are taken from the end while they start with a digit: in the first case "2층" and "123-4"
  // move and "태평로" ends the run. "1동" stays because the word after it starts with a letter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line1);
    const auto [stays, moves] = splitBranchLine(cp(c.line1));
    EXPECT_EQ(stays, cp(c.stays));
    EXPECT_EQ(moves, cp(c.moves));
  }
}

TEST(ShopAddressTidy, RewritesOnlyRowsWithABlankLineTwoAndTheirAddressKey) {
  ShopFolder f;
  ShopEntry a = sampleShop(1);
  a.branchLine1 = cp("서울 중구 123-4");
  a.headLine1 = cp("부산");
  ShopEntry b = sampleShop(2);
  b.branchLine1 = cp("서울 중구 55");
  b.branchLine2 = cp("2층");
  for (const ShopEntry& e : {a, b}) addShop(f.tables.slc, e);
  TidyRun run;
  int calls = 0;
  XB_ASSERT_OK(tidyBranchAddresses(
      f.tables, [&](const TidyRun&) { ++calls; }, &run));
  // The callback runs for both rows, also for the one left unchanged, while changed counts
  // rewritten rows only.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(run.changed, 1u);
  XB_ASSERT_OK(f.tables.slc.goTo(1));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM22"), cp("서울 중구"));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM23"), "123-4");
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM66"), cp("서울중구123-4부산"));
  XB_ASSERT_OK(f.tables.slc.goTo(2));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM22"), cp("서울 중구 55"));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM23"), cp("2층"));
}

TEST(ShopAddressTidy, ALockedRowStopsTheRunAndTheRowsBeforeItStayDone) {
  ShopFolder f;
  for (int i = 1; i <= 3; ++i) {
    ShopEntry e = sampleShop(i);
    e.branchLine1 = cp("중구 ") + std::to_string(i);
    addShop(f.tables.slc, e);
  }
  // One pipe tells the parent that row 2 is locked, the other keeps the child holding it until the
  // run is over.
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  if (pid == 0) {  // another PC holds row 2
    xb::Table slc;
    char c = 0;
    if (!slc.open(f.dir / "SLC.DBF").isOk() || !slc.goTo(2).isOk() || !slc.lock().isOk()) _exit(1);
    (void)!write(locked[1], "x", 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(locked[0], &c, 1), 1);
  const auto timeout = xb::lockTimeout();
  // The timeout is shared by all tables, so it is shortened only for this run and restored right
  // after it.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  TidyRun run;
  const xb::Status s = tidyBranchAddresses(f.tables, {}, &run);
  xb::setLockTimeout(timeout);
  (void)!write(release[1], "x", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_FALSE(s.isOk());
  // The position is the row that could not be locked, while changed covers row 1 alone.
  EXPECT_EQ(run.position, 2u);
  EXPECT_EQ(run.changed, 1u);
  EXPECT_TRUE(tidyStoppedText(run, s).startsWith(
      QStringLiteral("사업부 주소 정리를 2 / 3 번째 자료에서 중단했습니다.")));
  XB_ASSERT_OK(f.tables.slc.goTo(1));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM23"), "1");
  XB_ASSERT_OK(f.tables.slc.goTo(3));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLM22"), cp("중구 3"));  // not reached
}
