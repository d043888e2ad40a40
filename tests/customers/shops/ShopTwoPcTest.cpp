// Two processes on one data folder, as two PCs of the office: new shops
// saved at once get distinct numbers, and a shop changed and then deleted
// on one PC while the other has it open for a change is never overwritten.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ShopFixture.h"
#include "customers/shops/ShopCard.h"
#include "customers/shops/ShopSave.h"

using namespace shoptest;

namespace {

// Saves `count` new shops the way the card does (F2, F12, every question
// answered Yes). Answers the number of saves that failed.
int saveShops(const std::filesystem::path& folder, int count) {
  ShopTables t;
  if (xb::Status s = t.open(folder); !s) return count;
  ShopCard card(t, t.folder / "LOG");
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    ShopEntry e;
    std::string highest;
    if (!card.beginNew("02", 0, kShopClock.date(), &e, &highest).isOk()) {
      ++failures;
      continue;
    }
    e.name = "SHOP";
    if (card.save(
                e, [] { return true; }, kShopClock)
            .outcome != SaveOutcome::Saved)
      ++failures;
  }
  return failures;
}

// Waits for the child `pid`; answers its exit code (-1 when it did not exit).
int exitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ShopTwoPcs, FiftyNewShopsEachAtOnceGetAHundredDistinctNumbers) {
  TempDir dir;
  ProgramFolderOverride home(dir.path());
  makeShopFolder(dir.path());
  constexpr int kEach = 50;
  const pid_t pid = fork();
  if (pid == 0) _exit(saveShops(dir.path(), kEach));
  EXPECT_EQ(saveShops(dir.path(), kEach), 0);
  EXPECT_EQ(exitCode(pid), 0);

  ShopTables t;
  XB_ASSERT_OK(t.open(dir.path()));
  std::set<std::string> numbers;
  t.slc.setOrder(0);
  for (xb::Status s = t.slc.goTop(); s && !t.slc.eof(); s = t.slc.skip(1)) {
    EXPECT_EQ(t.slc.getTrimmed("SLM01"), "SHOP");  // no blank ghost rows
    numbers.insert(t.slc.getString("SLM05"));
  }
  EXPECT_EQ(t.slc.recCount(), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(t.slevent.recCount(), 2u * kEach);
}

TEST(ShopTwoPcs, AShopChangedThenDeletedElsewhereBeforeF12IsNotOverwritten) {
  ShopFolder f;
  addShop(f.tables.slc, sampleShop(5, cp("가나식당")));
  ShopCard card(f.tables, f.programLog());
  XB_ASSERT_OK(f.tables.slc.goTo(1));
  ASSERT_TRUE(card.beginChange());  // A's F3
  ShopEntry mine = readShop(f.tables.slc);
  mine.boss = cp("김철수");

  // B changes the shop's selection mark and representative, then A saves.
  const pid_t changer = fork();
  if (changer == 0) {
    ShopTables t;
    if (!t.open(f.dir.path()).isOk() || !t.slc.goTo(1).isOk()) _exit(1);
    ShopCard b(t, t.folder / "LOG");
    if (!b.beginChange()) _exit(2);
    ShopEntry theirs = readShop(t.slc);
    theirs.boss = cp("이영희");
    if (b.save(theirs, {}, kShopClock).outcome != SaveOutcome::Saved) _exit(3);
    xb::Table& slc = t.slc;
    if (!slc.lock().isOk() || !slc.setString("SLM99", "4321").isOk() || !slc.commit().isOk())
      _exit(4);
    (void)slc.unlock();
    _exit(0);
  }
  ASSERT_EQ(exitCode(changer), 0);
  // The card's last writer wins its own fields; B's mark stays.
  SaveResult r = card.save(mine, {}, kShopClock);
  ASSERT_EQ(r.outcome, SaveOutcome::Saved) << r.status.message().toStdString();
  XB_ASSERT_OK(f.tables.slc.goTo(1));
  EXPECT_EQ(f.tables.slc.getTrimmed("SLC08"), cp("김철수"));
  EXPECT_EQ(f.tables.slc.getString("SLM99"), "4321");

  // A opens it again; B changes and then deletes it; A's F12 is refused.
  ASSERT_TRUE(card.beginChange());
  mine.boss = cp("박민수");
  const pid_t deleter = fork();
  if (deleter == 0) {
    ShopTables t;
    if (!t.open(f.dir.path()).isOk() || !t.slc.goTo(1).isOk()) _exit(1);
    ShopCard b(t, t.folder / "LOG");
    if (!b.beginChange()) _exit(2);
    ShopEntry theirs = readShop(t.slc);
    theirs.contact = cp("최담당");
    if (b.save(theirs, {}, kShopClock).outcome != SaveOutcome::Saved) _exit(3);
    if (!b.remove(kShopClock).isOk()) _exit(4);
    _exit(0);
  }
  ASSERT_EQ(exitCode(deleter), 0);
  r = card.save(mine, {}, kShopClock);
  EXPECT_EQ(r.outcome, SaveOutcome::Failed);
  EXPECT_EQ(r.status.code(), xb::StatusCode::NotFound);
  EXPECT_TRUE(r.status.message().contains(QStringLiteral("삭제했거나")));
  EXPECT_EQ(card.mode(), ShopMode::Change);  // the typing is kept for the operator
  XB_ASSERT_OK(f.tables.slc.goTo(1));
  EXPECT_TRUE(f.tables.slc.deleted());
  EXPECT_EQ(f.tables.slc.getTrimmed("SLC08"), cp("김철수"));  // B's last save survives
  EXPECT_EQ(f.tables.slc.getTrimmed("SLC18"), cp("최담당"));
  EXPECT_EQ(f.tables.slevent.recCount(), 4u);  // B and A changed, B changed and deleted
}
