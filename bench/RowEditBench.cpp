// Cost of the row guard against the hand-written lock/set/commit/unlock
// lines it replaces: single-row edits of random rows and appends on a
// shared table with two tags. Prints one line per figure.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;
constexpr int kEdits = 20000;

void check(const xb::Status& s) {
  if (!s) std::abort();
}

// Right-aligns the number in the 10-character NO field, so text order matches numeric order:
// key(42) is eight spaces followed by "42".
std::string key(int i) {
  std::string k = std::to_string(i);
  return std::string(10 - k.size(), ' ') + k;
}

// Both tags exist before the first append, so the rows are added to a table that is already
// indexed. One table lock covers the whole loop.
void makeTable(const std::filesystem::path& dbf) {
  check(xb::createTable(dbf, {{"NO", 'C', 10, 0}, {"DRV", 'C', 10, 0}, {"FARE", 'N', 7, 0}}, 3));
  xb::Table t;
  check(t.open(dbf, xb::OpenMode::Exclusive));
  check(t.indexTag({"NO", "NO", "", false, false}));
  check(t.indexTag({"FARE", "FARE", "", false, false}));
  check(t.lockTable());
  for (int i = 1; i <= kRows; ++i) {
    check(t.appendBlank());
    check(t.setString("NO", key(i)));
    check(t.commit());
  }
  check(t.unlock());
}

// Average microseconds per call of `edit`, with the move to the row included in the figure.
template <typename Edit>
double microsPerEdit(xb::Table& t, Edit edit) {
  // The fixed seed gives each variant the same sequence of rows, so their figures can be compared.
  std::mt19937 random(7);
  auto start = Clock::now();
  for (int i = 0; i < kEdits; ++i) {
    // Record numbers start at 1: the remainder 0 to 9999 becomes 1 to 10000.
    check(t.goTo(uint32_t(random() % kRows + 1)));
    edit(i);
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kEdits;
}

}  // namespace

int main() {
  auto folder =
      std::filesystem::temp_directory_path() / ("rowedit_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto dbf = folder / "T.DBF";
  makeTable(dbf);
  xb::Table t;
  check(t.open(dbf));

  double byHand = microsPerEdit(t, [&](int i) {
    check(t.lock());
    check(t.setInt("FARE", i % 1000));
    check(t.commit());
    check(t.unlock());
  });
  double guarded = microsPerEdit(t, [&](int i) {
    xb::RowEdit edit(t);
    check(edit.status());
    check(t.setInt("FARE", i % 1000));
    check(edit.commit());
  });
  // No commit here: the guard goes out of scope with the change still pending, so this times the
  // discard.
  double abandoned = microsPerEdit(t, [&](int i) {
    xb::RowEdit edit(t);
    check(edit.status());
    check(t.setInt("FARE", i % 1000));
  });
  std::printf("edit by hand (lock, set, commit, unlock): %.2f us\n", byHand);
  std::printf("edit through the guard:                   %.2f us\n", guarded);
  std::printf("edit left without commit (discarded):     %.2f us\n", abandoned);

  // Appends come last, so the edits above all ran on a table of kRows rows.
  auto a0 = Clock::now();
  for (int i = 0; i < kEdits; ++i) {
    xb::RowEdit edit = xb::RowEdit::append(t);
    check(edit.status());
    // Continues after the existing keys, from 10001 to 30000, so no NO value repeats.
    check(t.setString("NO", key(kRows + i + 1)));
    check(edit.commit());
  }
  std::printf("append through the guard:                 %.2f us\n",
              std::chrono::duration<double, std::micro>(Clock::now() - a0).count() / kEdits);
  t.close();
  std::filesystem::remove_all(folder);
  return 0;
}
