// Two processes on one data folder, as two PCs of the office: new customers
// saved at once get distinct numbers, and a trip counted by one while the
// other changes the card survives the change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "CardFixture.h"
#include "customers/card/CustomerCard.h"
#include "customers/card/CustomerSave.h"

using namespace cardtest;

namespace {

// Saves `count` new customers the way the card does: the number proposed
// at F2, checked at save, and on "taken" the allocator's next one. Answers
// the number of saves that failed.
int saveCustomers(const std::filesystem::path& folder, int count) {
  CardTables t;
  if (xb::Status s = t.open(folder); !s) {
    ADD_FAILURE() << s.message().toStdString();
    return count;
  }
  CustomerCard card(t);
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    std::string highest, next;
    if (xb::Status s = card.proposeNumber(&highest, &next); !s) {
      ADD_FAILURE() << s.message().toStdString();
      ++failures;
      continue;
    }
    SaveResult r = saveNewCustomer(t, sampleEntry(next), {}, false, kNow);
    if (r.outcome == SaveOutcome::NumberTaken)
      r = saveNewCustomer(t, sampleEntry(next), {}, true, kNow);
    if (r.outcome != SaveOutcome::Saved) {
      ++failures;
      ADD_FAILURE() << r.status.message().toStdString();
    }
  }
  return failures;
}

int runInChild(const std::function<int()>& work) {
  const pid_t pid = fork();
  if (pid == 0) _exit(work());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoPcs, SimultaneousNewCustomersGetDistinctNumbers) {
  TempDir dir;
  makeCardFolder(dir.path());
  constexpr int kEach = 25;
  const pid_t pid = fork();
  if (pid == 0) _exit(saveCustomers(dir.path(), kEach));
  EXPECT_EQ(saveCustomers(dir.path(), kEach), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  CardTables t;
  XB_ASSERT_OK(t.open(dir.path()));
  std::set<std::string> numbers;
  t.drm.setOrder(0);
  for (xb::Status s = t.drm.goTop(); s && !t.drm.eof(); s = t.drm.skip(1))
    numbers.insert(t.drm.getString("SLM05"));
  EXPECT_EQ(t.drm.recCount(), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(t.drs.recCount(), 2u * kEach);
  EXPECT_EQ(t.slevent.recCount(), 2u * kEach);
}

TEST(TwoPcs, ATripCountedElsewhereDuringAChangeSurvivesTheSave) {
  CardFolder f;
  addCustomer(f.tables.drm, 3, cp("김철수"));
  addStats(f.tables.drs, 3, 2);
  XB_ASSERT_OK(f.tables.drm.goTop());
  CustomerCard card(f.tables);
  CardView v;
  XB_ASSERT_OK(card.draw(&v));
  ASSERT_EQ(v.stats.trips, 2);

  // The other PC counts a call while this one edits the card.
  EXPECT_EQ(runInChild([&] {
              CardTables other;
              if (!other.open(f.dir.path())) return 1;
              return CustomerCard(other).bumpTripCount(key(3), 1).isOk() ? 0 : 2;
            }),
            0);

  CustomerEntry edited = v.entry;
  edited.name = cp("김영수");
  XB_ASSERT_OK(
      saveChangedCustomer(f.tables, v.recNo, v.entry, v.stats, edited, v.stats, kNow).status);
  XB_ASSERT_OK(card.draw(&v));
  EXPECT_EQ(v.stats.trips, 3);
  EXPECT_EQ(v.entry.name, cp("김영수"));
}

}  // namespace
