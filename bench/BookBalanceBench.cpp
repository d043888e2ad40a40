// Cost of a deposit save with its balance rebuild on a 100k-row book of 10
// banks (per-bank and overall), and of rebuilding a 3,000-row cash month.
// Prints one line per figure.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "books/books/BookEntry.h"
#include "data/tables/BookTables.h"

namespace {

using Clock = std::chrono::steady_clock;

// Aborting skips the remove_all() at the end of main(), so a failed run leaves its temporary
// folder on disk.
void check(const xb::Status& s) {
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().toStdString().c_str());
    std::abort();
  }
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Fills `t` with `rows` rows through one table lock, then rebuilds.
void fill(xb::Table& t, int rows, bool cash, books::BalanceRule rule) {
  // The fixed seed gives the same rows on every run, so figures from two runs can be compared.
  std::mt19937 random(5);
  check(t.lockTable());
  for (int i = 0; i < rows; ++i) {
    check(t.appendBlank());
    const std::string day = twoDigits(1 + random() % 28);
    // A cash row stores the day alone, such as "07"; a bank row stores the full date, such as
    // "2024.03.07".
    check(t.setString("SLB01", cash ? day : "2024." + twoDigits(1 + random() % 12) + "." + day));
    check(t.setString("SLB03", "BANK" + std::to_string(random() % 10)));
    check(t.setInt("SLB11", random() % 100000));
    check(t.setInt("SLB12", random() % 90000));
    check(t.commit());
  }
  // The lock is released first: recomputeBalances() and saveEntry() are called here without the
  // table lock held.
  check(t.unlock());
  check(books::recomputeBalances(t, rule));
}

// Calls `step` with 0 to times-1 and returns the mean in milliseconds, the first call included;
// `times` must not be 0.
template <typename Step>
double millisEach(int times, Step step) {
  auto start = Clock::now();
  for (int i = 0; i < times; ++i) step(i);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / times;
}

}  // namespace

int main() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pelmor-bookbench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "COIN");
  {
    check(SLBANKTableCreate(dir / "SLBANK.DBF"));
    xb::Table book;
    check(SLBANKTableOpen(book, dir));
    fill(book, 100000, false, books::BalanceRule::DepositPerBank);
    books::BookEntry e;
    e.slb01 = "2024.06.15";
    e.slb03 = "BANK3";
    for (auto [name, rule] : {std::pair{"per bank", books::BalanceRule::DepositPerBank},
                              std::pair{"overall", books::BalanceRule::DepositOverall}}) {
      const double ms = millisEach(5, [&](int i) {
        e.slb11 = 1000 + i;
        check(books::saveEntry(book, e, 0, rule));
      });
      std::printf("deposit save with rebuild, 100k rows, %s: %.1f ms\n", name, ms);
    }
    // Must follow the loop above, whose last rule was DepositOverall: the balances already stand
    // by that rule, so this times the walk without the writes.
    const double walk = millisEach(
        3, [&](int) { check(books::recomputeBalances(book, books::BalanceRule::DepositOverall)); });
    std::printf("deposit rebuild with nothing to write, 100k rows: %.1f ms\n", walk);
  }
  {
    check(SLCOINTableCreate(dir / "COIN" / "SLCOIN.DBF"));
    xb::Table month;
    check(SLCOINTableOpen(month, "202405", dir));
    fill(month, 3000, true, books::BalanceRule::Cash);
    // F7 after the month's first row changed: every balance differs.
    const double ms = millisEach(5, [&](int i) {
      check(month.goTop());
      check(month.lockTable());
      // The added amount is 1 to 5, never 0, so each pass really changes the first row and shifts
      // the balances that build on it.
      check(month.setInt("SLB11", month.getInt("SLB11") + 1 + i));
      check(month.commit());
      check(month.unlock());
      check(books::recomputeBalances(month, books::BalanceRule::Cash));
    });
    std::printf("cash month rebuild (F7), 3,000 rows, every balance changed: %.1f ms\n", ms);
  }
  // Both tables went out of scope with their blocks, so no file in the folder is still held open
  // by them.
  std::filesystem::remove_all(dir);
  return 0;
}
