// Saves, deletes and recomputations of the cash and deposit books keep every
// balance equal to a rebuild from the rows, whatever the window shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "BookFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/books/BookEntry.h"
#include "books/books/EntryTexts.h"
#include "data/tables/BookTables.h"

namespace {

using books::BalanceRule;
using books::bankKey;
using books::BookEntry;

// Builds a row for a month table: the day is two digits of text, because the month belongs to the
// table and not to the row. The balance is left unset, as working it out is the job of the save
// under test.
BookEntry cashRow(const std::string& day, int64_t income, int64_t expense) {
  BookEntry e;
  e.slb01 = day;
  e.slb02 = "SUMMARY";
  e.slb11 = income;
  e.slb12 = expense;
  return e;
}

// Deposit rows share one book, so the date is given in full, and slb03 names the bank by which the
// per-bank rule splits the chains.
BookEntry depositRow(const std::string& date, const std::string& bank, int64_t in, int64_t out) {
  BookEntry e;
  e.slb01 = date;
  e.slb02 = "S";
  e.slb03 = bank;
  e.slb11 = in;
  e.slb12 = out;
  return e;
}

// Drops the record numbers and keeps the balances in record order. The expected lists below
// therefore follow the order of entry, not the order of dates in which the balances were added up.
// Deleted rows do not appear.
std::vector<int64_t> balancesInRowOrder(xb::Table& t) {
  std::vector<int64_t> out;
  for (const auto& [r, b] : bookfixture::storedBalances(t)) out.push_back(b);
  return out;
}

TEST(BookEntryTest, CashBalancesRunThroughTheMonthInDayOrder) {
  TempDir dir;
  xb::Table month;
  bookfixture::openCashMonth(dir.path(), month);
  // The number before the rule is the target record: 0 adds a row, and a record number rewrites
  // that row in place.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("05", 10000, 0), 0, BalanceRule::Cash));
  XB_ASSERT_OK(books::saveEntry(month, cashRow("05", 0, 3000), 0, BalanceRule::Cash));
  // An earlier day entered later goes first in the chain.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("01", 500, 0), 0, BalanceRule::Cash));
  // The chain runs record 3, 1, 2: day 01 gives 500, then 500 + 10000 = 10500, then 10500 - 3000 =
  // 7500.
  EXPECT_EQ(balancesInRowOrder(month), (std::vector<int64_t>{10500, 7500, 500}));
  // Deleting the first day's row recomputes the month from 0.
  XB_ASSERT_OK(books::deleteEntry(month, 3, BalanceRule::Cash));
  EXPECT_EQ(balancesInRowOrder(month), (std::vector<int64_t>{10000, 7000}));
}

TEST(BookEntryTest, MovingACashRowToALaterDayRecomputesTheRowsItPassed) {
  TempDir dir;
  xb::Table month;
  bookfixture::openCashMonth(dir.path(), month);
  XB_ASSERT_OK(books::saveEntry(month, cashRow("01", 100, 0), 0, BalanceRule::Cash));
  XB_ASSERT_OK(books::saveEntry(month, cashRow("02", 10, 0), 0, BalanceRule::Cash));
  // Rewrites record 1 from day 01 to day 09. Record 2 held 100 + 10 = 110 and now comes first with
  // 10, and record 1 follows with 10 + 100 = 110. Recomputing from the new day onwards would leave
  // record 2 at its old 110.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("09", 100, 0), 1, BalanceRule::Cash));
  EXPECT_EQ(balancesInRowOrder(month), (std::vector<int64_t>{110, 10}));
}

// One balance rule with the balances it must give for the same three saves, listed in record
// order. The name becomes part of the test's name, so it may hold letters and digits but no
// blanks.
struct DepositCase {
  const char* name;
  BalanceRule rule;
  std::vector<int64_t> balances;
};

class DepositChainTest : public ::testing::TestWithParam<DepositCase> {};

TEST_P(DepositChainTest, ChainsPerBankOrAcrossBanks) {
  TempDir dir;
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  // The rows alternate A, B, A, so the third balance tells the rules apart: it continues from bank
  // A's 100 or from the 150 of both banks.
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.01", "A", 100, 0), 0, GetParam().rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.02", "B", 50, 0), 0, GetParam().rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.03", "A", 0, 30), 0, GetParam().rule));
  EXPECT_EQ(balancesInRowOrder(book), GetParam().balances);
}

// Per bank, the third row gives 100 - 30 = 70. Overall, it gives 100 + 50 - 30 = 120. Without a
// rule the save computes nothing and the balances stay 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, DepositChainTest,
    ::testing::Values(DepositCase{"PerBank", BalanceRule::DepositPerBank, {100, 50, 70}},
                      DepositCase{"Overall", BalanceRule::DepositOverall, {100, 150, 120}},
                      DepositCase{"Manual", BalanceRule::None, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BookEntryTest, MovingADepositRowToAnotherBankRecomputesBothBanks) {
  TempDir dir;
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  const auto rule = BalanceRule::DepositPerBank;
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.01", "A", 100, 0), 0, rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.02", "A", 40, 0), 0, rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.03", "B", 5, 0), 0, rule));
  // Record 1 leaves bank A for bank B on the same date. Before this, the balances were 100, 140
  // and 5.
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.01", "B", 100, 0), 1, rule));
  EXPECT_EQ(bookfixture::storedBalances(book), bookfixture::rebuiltBalances(book, true));
  // Bank A loses the 100, so record 2 falls from 140 to 40. Bank B now starts with record 1, so
  // record 3 rises from 5 to 105. Recomputing just the new bank would leave the 140 standing.
  EXPECT_EQ(balancesInRowOrder(book), (std::vector<int64_t>{100, 40, 105}));
}

TEST(BookEntryTest, ABalanceThatWouldNotFitIsRefusedAndNothingIsWritten) {
  TempDir dir;
  xb::Table month;
  bookfixture::openCashMonth(dir.path(), month);
  // The largest balance this test gets stored: one more unit of income makes 1000000000, which is
  // refused.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("01", 999999999, 0), 0, BalanceRule::Cash));
  XB_ASSERT_OK(books::saveEntry(month, cashRow("02", 0, 0), 0, BalanceRule::Cash));

  // A new row: refused, and no blank row is left behind.
  xb::Status add = books::saveEntry(month, cashRow("03", 1, 0), 0, BalanceRule::Cash);
  EXPECT_EQ(add.code(), xb::StatusCode::InvalidArgument);
  EXPECT_FALSE(add.message().isEmpty());
  // The record count includes deleted rows, so a row that was appended first and deleted after the
  // refusal would show up here as a third record.
  EXPECT_EQ(month.recCount(), 2u);

  // A change: refused, and the row keeps what it held.
  EXPECT_FALSE(books::saveEntry(month, cashRow("02", 1, 0), 2, BalanceRule::Cash));
  XB_ASSERT_OK(month.goTo(2));
  // Both the amount and the balances are checked, as a refused change must leave the row itself
  // and the chain behind it as they were.
  EXPECT_EQ(month.getInt("SLB11"), 0);
  EXPECT_EQ(balancesInRowOrder(month), (std::vector<int64_t>{999999999, 999999999}));

  // A delete that would push a balance under the field's least value.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("02", 0, 999999999), 2, BalanceRule::Cash));
  // The balances now run 999999999, 0, -99999999. Without record 1, record 2 would fall to
  // -999999999, which needs a tenth character for the sign, so the delete below has to be refused.
  XB_ASSERT_OK(books::saveEntry(month, cashRow("03", 0, 99999999), 0, BalanceRule::Cash));
  EXPECT_FALSE(books::deleteEntry(month, 1, BalanceRule::Cash));
  XB_ASSERT_OK(month.goTo(1));
  // The refusal must come before the row is marked, or the row would be gone while the balances
  // still counted it.
  EXPECT_FALSE(month.deleted());
  EXPECT_EQ(balancesInRowOrder(month), (std::vector<int64_t>{999999999, 0, -99999999}));
}

TEST(BookEntryTest, ARowAnotherPcDeletedIsToldNotOverwritten) {
  TempDir dir;
  xb::Table book, other;
  bookfixture::openDepositBook(dir.path(), book);
  // A second handle on the same files plays the other PC. Both are opened before the first save,
  // so neither starts out knowing what the other writes.
  bookfixture::openDepositBook(dir.path(), other);
  const auto rule = BalanceRule::DepositOverall;
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.01", "A", 100, 0), 0, rule));
  XB_ASSERT_OK(books::deleteEntry(other, 1, rule));
  // The handle that wrote record 1 has not been told of the deletion. The save has to find the
  // mark in the table and answer NotFound, where trusting what it last knew would write 7 into a
  // deleted row.
  xb::Status s = books::saveEntry(book, depositRow("2024.05.01", "A", 7, 0), 1, rule);
  EXPECT_EQ(s.code(), xb::StatusCode::NotFound);
  EXPECT_EQ(books::deleteEntry(book, 1, rule).code(), xb::StatusCode::NotFound);
  XB_ASSERT_OK(book.goTo(1));
  EXPECT_TRUE(book.deleted());
  // The deleted row still holds the 100 it was saved with, which shows that the refused change
  // wrote nothing.
  EXPECT_EQ(book.getInt("SLB11"), 100);
}

TEST(BookEntryTest, ALockTimeOutIsToldAndNothingIsSaved) {
  TempDir dir;
  xb::Table book, other;
  bookfixture::openDepositBook(dir.path(), book);
  bookfixture::openDepositBook(dir.path(), other);
  // The timeout belongs to the whole process, not to a table, so the old value is kept and put
  // back for the tests that run later.
  const auto wait = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(50));
  // The other handle holds the table lock during the save, so the save can do nothing but wait out
  // its 50 milliseconds and give up.
  XB_ASSERT_OK(other.lockTable());
  xb::Status s =
      books::saveEntry(book, depositRow("2024.05.01", "A", 1, 0), 0, BalanceRule::DepositOverall);
  XB_ASSERT_OK(other.unlock());
  xb::setLockTimeout(wait);
  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy);
  EXPECT_EQ(book.recCount(), 0u);
}

TEST(BookEntryTest, ABankNameWithAQuoteIsStoredAndChainedAsItsOwnBank) {
  TempDir dir;
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  const auto rule = BalanceRule::DepositPerBank;
  // The quote stands in the middle of the name, right after the name of another bank. If the name
  // were cut at the quote, all three rows would chain as bank A and give 10, 11, 21 instead of 10,
  // 1, 20.
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.01", "A\"B", 10, 0), 0, rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.02", "A", 1, 0), 0, rule));
  XB_ASSERT_OK(books::saveEntry(book, depositRow("2024.05.03", "A\"B", 10, 0), 0, rule));
  EXPECT_EQ(balancesInRowOrder(book), (std::vector<int64_t>{10, 1, 20}));
}

// Random adds, changes (day, bank, amounts) and deletes under a random
// window order and filter: afterwards every balance equals a rebuild.
struct PropertyCase {
  const char* name;
  // Chooses the kind of table and of rows. The rule is a separate field, since the deposit book
  // runs under three different ones.
  bool cash;
  BalanceRule rule;
};

class BalancePropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(BalancePropertyTest, EveryBalanceEqualsARebuild) {
  const PropertyCase& c = GetParam();
  // The fixed seed lets a failing step be repeated with the same build. The generator lives
  // outside the rounds, so each round goes on with new numbers.
  std::mt19937 rng(22);
  // Gives 0 to n - 1. The callers must pass at least 1, since the remainder by 0 is undefined.
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  const char* banks[] = {"KB", "NH", "SH"};
  for (int round = 0; round < 4; ++round) {
    TempDir dir;
    xb::Table book;
    if (c.cash) {
      bookfixture::openCashMonth(dir.path(), book);
    } else {
      bookfixture::openDepositBook(dir.path(), book);
    }
    for (int step = 0; step < 40; ++step) {
      // What the window shows: any order, sometimes limited to one bank.
      book.setOrder(pick(book.tagCount() + 1));
      // Cash rows carry no bank, so the cash case runs without a limit and varies just the order.
      const std::string limit = c.cash ? "" : banks[pick(3)];
      // About one deposit step in three hides the rows of the other banks. The save must still
      // chain rows it cannot see through the filter, or the comparison below fails.
      XB_ASSERT_OK(book.setFilter(
          pick(3) == 0 && !limit.empty() ? xb::quoteLiteral(bankKey(limit)) + " = SLB03" : ""));
      // Days run from 10 to 29, so they have two digits without padding, and with so few days many
      // rows share one.
      BookEntry e = c.cash ? cashRow(std::to_string(10 + pick(20)), pick(1000), pick(1000))
                           : depositRow("2024.05." + std::to_string(10 + pick(20)), banks[pick(3)],
                                        pick(1000), pick(1000));
      const uint32_t count = book.recCount();
      // Records count from 1. With an empty table the target is 0 and the step can only add.
      const uint32_t target = count ? 1 + pick(count) : 0;
      xb::Status s;
      bool live = false;
      if (target) {
        XB_ASSERT_OK(book.goTo(target));
        live = !book.deleted();
      }
      // 0 adds, 1 changes, 2 deletes. A target that is already deleted turns the step into an add,
      // because changing or deleting it would rightly answer NotFound and end the test.
      const int op = live ? pick(3) : 0;
      if (op == 0) s = books::saveEntry(book, e, 0, c.rule);
      if (op == 1) s = books::saveEntry(book, e, target, c.rule);
      if (op == 2) s = books::deleteEntry(book, target, c.rule);
      XB_ASSERT_OK(s) << "step " << step << " op " << op;
      // Without a rule the saves leave the balances alone, so they are recomputed per bank here
      // before they can be compared. This case tests the recomputation by itself.
      if (c.rule == BalanceRule::None) {
        XB_ASSERT_OK(books::recomputeBalances(book, BalanceRule::DepositPerBank));
      }
      // The flag asks for a rebuild per bank. For cash it makes no difference, as cashRow leaves
      // slb03 unset and the rows form a single chain.
      ASSERT_EQ(bookfixture::storedBalances(book),
                bookfixture::rebuiltBalances(book, c.rule != BalanceRule::DepositOverall))
          << "round " << round << " step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Books, BalancePropertyTest,
    ::testing::Values(PropertyCase{"Cash", true, BalanceRule::Cash},
                      PropertyCase{"DepositPerBank", false, BalanceRule::DepositPerBank},
                      PropertyCase{"DepositOverall", false, BalanceRule::DepositOverall},
                      PropertyCase{"DepositManualPerBank", false, BalanceRule::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Two processes saving into one month and one deposit book at once.
int saveMany(const std::filesystem::path& folder, bool cash, int seed) {
  // The two processes pass different seeds, so they save different rows.
  std::mt19937 rng(seed);
  xb::Table book;
  xb::Status opened =
      cash ? SLCOINTableOpen(book, "202405", folder) : SLBANKTableOpen(book, folder);
  // The results 2 for a failed open and 3 for a failed save become the child's exit status, which
  // tells the parent where the child stopped.
  if (!opened) return 2;
  for (int i = 0; i < 40; ++i) {
    BookEntry e = cash ? cashRow(std::to_string(10 + rng() % 20), rng() % 1000, rng() % 500)
                       : depositRow("2024.05." + std::to_string(10 + rng() % 20),
                                    rng() % 2 ? "KB" : "NH", rng() % 1000, rng() % 500);
    const BalanceRule rule = cash ? BalanceRule::Cash : BalanceRule::DepositPerBank;
    if (!books::saveEntry(book, e, 0, rule)) return 3;
  }
  return 0;
}

TEST(BookEntryTest, TwoProcessesSavingAtOnceKeepBalancesEqualToARebuild) {
  for (bool cash : {true, false}) {
    TempDir dir;
    {
      // Creates the table before the fork. The inner block ends the handle's life first, so the
      // child does not inherit an open table and both processes open their own.
      xb::Table first;
      if (cash) {
        bookfixture::openCashMonth(dir.path(), first);
      } else {
        bookfixture::openDepositBook(dir.path(), first);
      }
    }
    const pid_t pid = fork();
    // The child leaves through _exit, so it neither runs on into the checks below nor runs the
    // destructors of objects it shares by copy with the parent, such as the temporary folder.
    if (pid == 0) _exit(saveMany(dir.path(), cash, 1));
    // A plain expectation, not an assertion: on failure the parent must still go on to wait for
    // the child.
    EXPECT_EQ(saveMany(dir.path(), cash, 2), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only if the child ended by itself and not by a signal, so this
    // is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    xb::Table book;
    if (cash) {
      bookfixture::openCashMonth(dir.path(), book);
    } else {
      bookfixture::openDepositBook(dir.path(), book);
    }
    // 40 rows from each process. Two appends that took the same record number would leave fewer.
    EXPECT_EQ(book.recCount(), 80u);
    EXPECT_EQ(bookfixture::storedBalances(book), bookfixture::rebuiltBalances(book, !cash));
  }
}

}  // namespace

namespace {

// Two processes first opening a new month at once and adding a row each.
int openNewMonthAndAdd(const std::filesystem::path& folder, const std::string& day) {
  xb::Table month;
  // Opening a month that has no table yet creates it, and that creation is what the two processes
  // race for.
  if (xb::Status s = SLCOINTableOpen(month, "202406", folder); !s) {
    ADD_FAILURE() << s.message().toStdString();
    return 2;
  }
  return books::saveEntry(month, cashRow(day, 1, 0), 0, BalanceRule::Cash) ? 0 : 3;
}

TEST(BookEntryTest, TwoProcessesOpeningANewMonthKeepBothRows) {
  // A race may pass by luck, so it is run five times, each in a new folder where June does not
  // exist.
  for (int round = 0; round < 5; ++round) {
    TempDir dir;
    {
      // Only May is set up, so neither process finds a June table made beforehand.
      xb::Table may;
      bookfixture::openCashMonth(dir.path(), may, "202405");
    }
    const pid_t pid = fork();
    if (pid == 0) _exit(openNewMonthAndAdd(dir.path(), "01"));
    EXPECT_EQ(openNewMonthAndAdd(dir.path(), "02"), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    xb::Table june;
    bookfixture::openCashMonth(dir.path(), june, "202406");
    // If the slower process put a fresh table over the faster one's, the first row would be lost
    // and the count would be 1.
    EXPECT_EQ(june.recCount(), 2u) << "round " << round;
    EXPECT_EQ(bookfixture::storedBalances(june), bookfixture::rebuiltBalances(june, false));
    // No copy of the template is left lying in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "COIN")) {
      // Searching backwards from position 0 matches only at the start of the name, so this counts
      // the files whose names begin with a tilde.
      files += entry.path().filename().string().rfind("~", 0) == 0;
    }
    EXPECT_EQ(files, 0);
  }
}

}  // namespace
