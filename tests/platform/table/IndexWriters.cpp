// Random writes on the index tests' table, reading what they change.
#include "IndexWriters.h"

#include <algorithm>
#include <vector>

#include "IndexReference.h"

namespace indexref {
namespace {

// Does not unlock, even on failure: callers pass the result to thenUnlock, so a batch can hold one
// table lock across many appends.
xb::Status appendCommitted(xb::Table& t, std::mt19937& gen) {
  xb::Status s = t.appendBlank();
  if (s) s = writeRow(t, randomRow(gen), blankRow());
  if (s) s = t.commit();
  return s;
}

// `s` unless it failed, then the unlock's answer.
xb::Status thenUnlock(xb::Table& t, xb::Status s) {
  xb::Status u = t.unlock();
  return s ? u : s;
}

xb::Status changeRow(xb::Table& t, uint32_t r, std::mt19937& gen) {
  xb::Status s = t.goTo(r);
  if (s) s = t.lock();
  if (!s) return thenUnlock(t, s);
  // Read only once the lock is held, so that no other writer's change slips in between this read
  // and the write based on it.
  const Row before = currentRow(t);
  switch (gen() % 6) {
    case 0:
      s = before.deleted ? t.recall() : t.deleteRecord();
      break;
    default: {
      Row changed = before;
      changeSomeFields(&changed, gen);
      s = writeRow(t, changed, before);
    }
  }
  if (s) s = t.commit();
  return thenUnlock(t, s);
}

xb::Status rewriteAmounts(xb::Table& t, uint32_t rows, std::mt19937& gen) {
  std::vector<std::pair<uint32_t, int64_t>> values;
  for (int n = 1 + int(gen() % 20); n > 0; --n) {
    const uint32_t r = 1 + uint32_t(gen() % rows);
    // A row drawn twice keeps its first amount, so the batch names each row once; the first draw
    // always enters, so it is never empty.
    if (std::none_of(values.begin(), values.end(), [r](const auto& v) { return v.first == r; })) {
      values.push_back({r, randomRow(gen).amt});
    }
  }
  xb::Status s = t.lockTable();
  if (s) s = t.setIntEach("AMT", values);
  return thenUnlock(t, s);
}

}  // namespace

xb::Status appendRandomRow(xb::Table& t, std::mt19937& gen) {
  return thenUnlock(t, appendCommitted(t, gen));
}

xb::Status writeAtRandom(xb::Table& t, std::mt19937& gen) {
  const uint32_t rows = t.recCount();
  const unsigned draw = gen() % 100;
  // An empty table must append, since the row draws below divide by `rows`. Otherwise 0-34 appends
  // one row, 35-39 a batch of 5 to 24, 40-44 rewrites amounts and 45-99 changes one row.
  if (rows == 0 || draw < 35) return appendRandomRow(t, gen);
  if (draw < 40) {
    xb::Status s = t.lockTable();
    for (int n = 5 + int(gen() % 20); s && n > 0; --n) s = appendCommitted(t, gen);
    return thenUnlock(t, s);
  }
  if (draw < 45) return rewriteAmounts(t, rows, gen);
  return changeRow(t, 1 + uint32_t(gen() % rows), gen);
}

}  // namespace indexref
