// Every tag of a table against the reference computed from its rows, after
// thousands of random appends, changes, deletes, recalls, batch rewrites,
// reopens, packs and zaps, on the folder and through the table server.
// A failure names the seed and the step it was found at.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "TempDir.h"

namespace indexdiff {

using indexref::Row;

// The steps, each with its weight in the draw.
enum class Step { Append, AppendBatch, Change, Delete, Recall, RewriteAmounts, Reopen, Pack, Zap };
// A step's chance is its weight over the sum of all weights. They sum to 884, so a run of 2500
// steps expects about six zaps and the table has time to grow between them.
struct Weighted {
  Step step;
  int weight;
};
constexpr Weighted kSteps[] = {
    {Step::Append, 300},       {Step::AppendBatch, 15}, {Step::Change, 300},
    {Step::Delete, 120},       {Step::Recall, 80},      {Step::RewriteAmounts, 30},
    {Step::Reopen, 25},        {Step::Pack, 12},        {Step::Zap, 2},
};

// Walks the table, taking off each weight passed, until the number drawn falls inside one. A draw
// of 310 passes Append (300), leaves 10, which is below 15, and gives AppendBatch.
Step drawStep(std::mt19937& gen) {
  int total = 0;
  for (const Weighted& w : kSteps) total += w.weight;
  int n = int(gen() % unsigned(total));
  for (const Weighted& w : kSteps) {
    if (n < w.weight) return w.step;
    n -= w.weight;
  }
  // Not reached while the weights are positive: the draw is below their total, so some entry takes
  // it.
  return Step::Append;
}

// Indexed by the enum's value, so the names must keep the order in which Step declares its steps.
const char* stepName(Step step) {
  static const char* const names[] = {"append",  "batch append", "change", "delete", "recall",
                                      "rewrite amounts", "reopen", "pack", "zap"};
  return names[int(step)];
}

// One seed's run: the table through `routes`, and the rows the reference
// holds.
class SeedRun {
 public:
  SeedRun(TableRoutes& routes, std::filesystem::path path, unsigned seed)
      : routes_(routes), path_(std::move(path)), gen_(seed) {}

  // Closes the table first, so the same object can change its mode. The reference rows stay as
  // they are, and the reopened table must still match them.
  xb::Status open(xb::OpenMode mode = xb::OpenMode::Shared) {
    t_.close();
    return routes_.open(t_, path_, mode);
  }

  xb::Status apply(Step step) {
    switch (step) {
      case Step::Append:
        return append();
      case Step::AppendBatch:
        return appendBatch();
      case Step::Change:
        return change();
      case Step::Delete:
        return mark(true);
      case Step::Recall:
        return mark(false);
      case Step::RewriteAmounts:
        return rewriteAmounts();
      case Step::Reopen:
        return open();
      case Step::Pack:
        // Erasing the deleted rows moves the later ones up, so place r - 1 goes on standing for
        // record r after the pack.
        return exclusively([this] { return t_.pack(); }, [this] { std::erase_if(rows_, isDeleted); });
      case Step::Zap:
        return exclusively([this] { return t_.zap(); }, [this] { rows_.clear(); });
    }
    return xb::Status::ok();
  }

  // The rows read back, then every tag, against the reference.
  std::string check() {
    std::vector<Row> read;
    xb::Status s = indexref::readRows(t_, &read);
    if (!s) return "reading the rows: " + s.message().toStdString();
    // Rows are compared before tags, so a wrong row is reported as such and not as a tag's error.
    // The tag comparison is handed the run's generator too, so moving or adding a check can change
    // the steps drawn after it.
    std::string error = indexref::compareRows(rows_, read);
    return error.empty() ? indexref::compareAllTags(t_, rows_, gen_) : error;
  }

  std::mt19937& gen() { return gen_; }

 private:
  static bool isDeleted(const Row& r) { return r.deleted; }

  // Leaves unlocking to its caller, so that a batch can hold the table lock over many appends. The
  // reference takes the row only once the commit succeeds.
  xb::Status appendOne() {
    const Row row = indexref::randomRow(gen_);
    xb::Status s = t_.appendBlank();
    if (s) s = indexref::writeRow(t_, row, indexref::blankRow());
    if (s) s = t_.commit();
    if (s) rows_.push_back(row);
    return s;
  }

  xb::Status append() {
    xb::Status s = appendOne();
    // Unlocks after a failure too; the first error is the one answered.
    xb::Status u = t_.unlock();
    return s ? u : s;
  }

  // Rows appended under the table lock, one commit each.
  xb::Status appendBatch() {
    xb::Status s = t_.lockTable();
    // Between 10 and 49 rows, stopping at the first failure.
    for (int n = 10 + int(gen_() % 40); s && n > 0; --n) s = appendOne();
    xb::Status u = t_.unlock();
    return s ? u : s;
  }

  // A record number from 1 to the row count. Callers must rule out an empty table first, as the
  // remainder by zero is undefined.
  uint32_t someRow() { return 1 + uint32_t(gen_() % rows_.size()); }

  // Locks row r, runs `edit` on it and commits.
  template <typename Edit>
  xb::Status onRow(uint32_t r, Edit edit) {
    xb::Status s = t_.goTo(r);
    if (s) s = t_.lock();
    if (s) s = edit();
    if (s) s = t_.commit();
    xb::Status u = t_.unlock();
    return s ? u : s;
  }

  xb::Status change() {
    if (rows_.empty()) return xb::Status::ok();
    const uint32_t r = someRow();
    // Works on a copy: the write is given both the new and the old row, and the reference changes
    // only when the whole edit succeeded.
    Row changed = rows_[r - 1];
    indexref::changeSomeFields(&changed, gen_);
    xb::Status s = onRow(r, [&] { return indexref::writeRow(t_, changed, rows_[r - 1]); });
    if (s) rows_[r - 1] = changed;
    return s;
  }

  // Deletes a row, or recalls a deleted one.
  xb::Status mark(bool deleting) {
    std::vector<uint32_t> candidates;
    for (uint32_t r = 1; r <= rows_.size(); ++r) {
      // A row already deleted may be deleted again, but only deleted rows are drawn for a recall.
      if (deleting || rows_[r - 1].deleted) candidates.push_back(r);
    }
    if (candidates.empty()) return xb::Status::ok();
    const uint32_t r = candidates[gen_() % candidates.size()];
    xb::Status s = onRow(r, [&] { return deleting ? t_.deleteRecord() : t_.recall(); });
    if (s) rows_[r - 1].deleted = deleting;
    return s;
  }

  // New amounts (the numeric key) for a few distinct rows in one batch.
  xb::Status rewriteAmounts() {
    if (rows_.empty()) return xb::Status::ok();
    std::vector<std::pair<uint32_t, int64_t>> values;
    // One slot more than there are rows, since record numbers start at 1. A record drawn twice is
    // skipped, so the batch may be shorter than drawn but never empty.
    std::vector<bool> taken(rows_.size() + 1, false);
    for (int n = 1 + int(gen_() % 20); n > 0; --n) {
      const uint32_t r = someRow();
      if (taken[r]) continue;
      taken[r] = true;
      values.push_back({r, indexref::randomRow(gen_).amt});
    }
    xb::Status s = t_.lockTable();
    if (s) s = t_.setIntEach("AMT", values);
    xb::Status u = t_.unlock();
    if (s) {
      for (const auto& [r, amount] : values) rows_[r - 1].amt = amount;
    }
    return s ? u : s;
  }

  // Reopens shared even when the exclusive open or the operation failed. The reference follows
  // only a successful operation, and the first error wins.
  template <typename Op, typename Model>
  xb::Status exclusively(Op op, Model model) {
    xb::Status s = open(xb::OpenMode::Exclusive);
    if (s) s = op();
    if (s) model();
    xb::Status reopened = open();
    return s ? reopened : s;
  }

  TableRoutes& routes_;
  std::filesystem::path path_;
  std::mt19937 gen_;
  xb::Table t_;
  // Record r is at place r - 1, deleted rows included, until a pack or zap.
  std::vector<Row> rows_;
};

// How long each route runs: the served route pays a round trip per call.
struct Plan {
  std::vector<unsigned> seeds;
  int steps;
  int checkEvery;
};

Plan planFor(Route route) {
  if (route == Route::Local) return {{1, 2, 3}, 2500, 7};
  return {{4}, 400, 10};
}

class IndexDifferential : public ::testing::TestWithParam<Route> {
 protected:
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Routes, IndexDifferential,
                         ::testing::Values(Route::Local, Route::Served), routeName);

TEST_P(IndexDifferential, EveryTagFollowsItsRowsThroughRandomWrites) {
  const Plan plan = planFor(GetParam());
  for (unsigned seed : plan.seeds) {
    const std::filesystem::path path = dir.path() / ("DIFF" + std::to_string(seed) + ".DBF");
    XB_ASSERT_OK(indexref::createTagged(path));
    TableRoutes routes(GetParam(), dir.path());
    ASSERT_TRUE(routes.ready());
    SeedRun run(routes, path, seed);
    XB_ASSERT_OK(run.open());
    for (int step = 1; step <= plan.steps; ++step) {
      // The generator comes by reference, so this draw and those inside the step continue one
      // sequence, which the seed repeats.
      const Step what = drawStep(run.gen());
      xb::Status s = run.apply(what);
      ASSERT_TRUE(s.isOk()) << "seed " << seed << " step " << step << " " << stepName(what)
                            << ": " << s.message().toStdString();
      const bool reopened = what == Step::Reopen || what == Step::Pack || what == Step::Zap;
      // Steps that reopen the table are checked at once, and so is the last step: 2500 is no
      // multiple of 7.
      if (step % plan.checkEvery != 0 && !reopened && step != plan.steps) continue;
      const std::string error = run.check();
      ASSERT_EQ(error, "") << "seed " << seed << " step " << step << " after "
                           << stepName(what);
    }
  }
}

}  // namespace indexdiff
