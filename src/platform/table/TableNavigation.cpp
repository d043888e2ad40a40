// Table cursors: orders, positioning, seeks, filter, scope and counts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

Status noTag(const std::filesystem::path& table) {
  return Status::error(
      StatusCode::InvalidArgument,
      QStringLiteral("인덱스 순서가 선택되지 않았습니다. (%1)").arg(shownName(table)));
}

// The stored bytes a value is compared with: cut to the key's width.
std::string storedForm(const TagRuntime& t, std::string_view value) {
  return std::string(value.substr(0, std::min(value.size(), size_t(t.width))));
}

int comparePrefix(std::string_view key, std::string_view prefix) {
  size_t n = std::min(key.size(), prefix.size());
  return n == 0 ? 0 : std::memcmp(key.data(), prefix.data(), n);
}

// Walks the rows of one order, telling which are visible (not deleted,
// inside the scope, passing the filter). A failed read of the index ends
// the walk with its Status (a damaged index is rebuilt for the next call).
class Walker {
 public:
  explicit Walker(Table::Impl* d) : d_(d), t_(d->tag()) {}

  TagCursor cursor() const { return TagCursor(&*t_->tree, t_->def.descending); }
  // A cursor for a new place, on the buffers of the current place when
  // there is one (which is given up: the row's place is found anew).
  TagCursor cursorForNewPlace() const {
    if (!d_->place) return cursor();
    TagCursor c = std::move(*d_->place).retarget(&*t_->tree, t_->def.descending);
    d_->place.reset();
    return c;
  }

  // Row r is live and passes the filter, read ahead going `dir` when not
  // known (0 for an index order's random rows).
  Status passes(uint32_t r, int dir, bool* out) {
    if (!d_->inRowSet(r)) {
      *out = false;
      return Status::ok();
    }
    // An index order's random row, with no filter and no row deleted (as
    // the index's note tells): it passes unread, and the landing reads it
    // alone instead of a block around it read here first.
    if (dir == 0 && d_->filter.isEmpty() && d_->st->deletedRows() == 0u) {
      *out = true;
      return Status::ok();
    }
    return d_->visible.test(*d_->st, d_->filter, r, dir, out);
  }

  // Natural order: the first visible row from `from` going `dir`; 0 none.
  Status natural(uint32_t from, int dir, uint32_t* out) {
    *out = 0;
    uint32_t count = d_->st->rowCount();
    uint32_t r = dir > 0 ? std::max<uint32_t>(from, 1) : std::min(from, count);
    for (; r >= 1 && r <= count; r += uint32_t(dir)) {
      r = d_->visible.notRefused(r, dir);
      if (r < 1 || r > count) break;
      bool visible = false;
      Status s = passes(r, dir, &visible);
      if (!s) return s;
      if (visible) {
        *out = r;
        return Status::ok();
      }
    }
    return Status::ok();
  }

  // Whether key k lies beyond the scope's end for a walk going `dir`.
  bool pastScope(std::string_view k, int dir) const {
    if (!d_->scoped()) return false;
    const bool upwards = (dir > 0) != t_->def.descending;
    return upwards ? comparePrefix(k, d_->scopeHigh) > 0 : comparePrefix(k, d_->scopeLow) < 0;
  }
  bool inScope(std::string_view k) const {
    return !d_->scoped() ||
           (comparePrefix(k, d_->scopeLow) >= 0 && comparePrefix(k, d_->scopeHigh) <= 0);
  }

  // Tag order: from the place of `c` going `dir` (that entry included);
  // the row found is *out, its place found() (taken from `c`, which is
  // left empty then).
  Status tagged(TagCursor& c, int dir, uint32_t* out) {
    Status s = scan(c, dir, out);
    if (s && *out != 0) found_ = std::move(c);
    return s;
  }

  // tagged() leaving `c` on the row found. `fromScope`: `c` moved on from
  // a place found in the scope as it is, so no entry lies before its near end.
  Status scan(TagCursor& c, int dir, uint32_t* out, bool fromScope = false) {
    *out = 0;
    aheadRec_ = 0;
    // The scope's near end: a place taken before the scope was set may lie
    // before it, and the entries after the first one past it do not.
    bool pastNearEnd = !d_->scoped() || fromScope;
    for (;;) {
      if (!c.valid()) return Status::ok();
      if (pastScope(c.key(), dir)) return Status::ok();
      ++d_->walkEntries;
      const uint32_t r = c.recNo();
      if (!inRange(r)) return fail(nsx::corruptNsx());
      bool visible = false;
      if (!pastNearEnd) pastNearEnd = !pastScope(c.key(), -dir);
      if (pastNearEnd) {
        Status s = passesInTag(c, r, d_->walkSteps > 0 ? dir : 0, &visible);
        if (!s) return s;
      }
      if (visible) {
        *out = r;
        return Status::ok();
      }
      Status s = dir > 0 ? c.next() : c.prev();
      if (!s) return fail(s);
    }
  }

  // False for an entry naming a row the table does not have: the index
  // disagrees with its table.
  bool inRange(uint32_t r) const { return r != 0 && r <= d_->st->rowCount(); }

  // Scope, row set, deleted and filter tests of the entry under `c`, not
  // walking.
  Status entryVisible(const TagCursor& c, bool* visible) {
    *visible = false;
    const uint32_t r = c.recNo();
    if (!inRange(r)) return fail(nsx::corruptNsx());
    if (!inScope(c.key())) return Status::ok();
    return passesInTag(c, r, 0, visible);
  }

  // passes() for entry r under `c`: a walk that lands on most entries it
  // goes over tests a row not known yet on the rows it reads ahead from
  // there, which it lands on next anyway, rather than on a block of the
  // file read around the row. One that passes over most (a narrow filter)
  // reads the blocks: whole stretches of the file cost less than row after
  // row.
  Status passesInTag(const TagCursor& c, uint32_t r, int walkDir, bool* out) {
    Table::Impl& d = *d_;
    if (!d.inRowSet(r)) {
      *out = false;
      return Status::ok();
    }
    bool landsOnMost = d.walkEntries <= 2 * uint64_t(d.walkSteps);
    if (walkDir != 0 && landsOnMost && d.toldEveryChange() && !d.visible.knows(r)) {
      const char* row = d.ahead.row(*d.st, r);
      if (!row) {
        Status s = readAhead(r, walkDir, &c);
        if (!s) return s;
        row = d.ahead.row(*d.st, r);
      }
      if (row) {
        // Without a filter the row's flag is the whole answer, known anew at
        // no cost: not kept (bits for every row would be the walk's largest
        // new memory).
        *out =
            d.filter.isEmpty() ? row[0] != kRowDeleted : d.visible.learn(*d.st, d.filter, r, row);
        aheadRec_ = r;
        aheadRow_ = row;
        return Status::ok();
      }
    }
    return passes(r, 0, out);
  }

  // Reads ahead the rows a walk going `dir` lands on from r on: those of
  // the tag from the place of `c` (null: the file's order), or the file's
  // next ones while the walk has gone on in the file's order so far.
  Status readAhead(uint32_t r, int dir, const TagCursor* c) {
    aheadRow_ = nullptr;
    if (!c) return d_->ahead.readOnFrom(*d_->st, r, dir, aheadRows());
    if (int way = d_->ahead.followsFile(r)) {
      return d_->ahead.readOnFrom(*d_->st, r, way, aheadRows());
    }
    std::vector<uint32_t> rows;
    Status s = comingInTag(*c, dir, &rows);
    return s ? d_->ahead.read(*d_->st, std::move(rows)) : s;
  }

  // The place of the current row in the tag, and whether it is on it.
  Status current(TagCursor* c, bool* onIt) const {
    if (d_->place && d_->placeRecNo == d_->recNo && d_->placeOrder == d_->order &&
        d_->placeVersion == d_->st->indexVersion()) {
      *c = *d_->place;
      *onIt = true;
      return Status::ok();
    }
    const std::string& key = d_->currentKey();
    Status s = c->locate(key, d_->recNo);
    *onIt = s && c->valid() && c->recNo() == d_->recNo && c->key() == key;
    return s ? s : fail(s);
  }

  // The first entry of the order, in the scope.
  Status first(TagCursor* c) const {
    Status s = d_->scoped() ? c->seek(t_->def.descending ? d_->scopeHigh : d_->scopeLow)
                            : c->first();
    return s ? s : fail(s);
  }

  // The last entry at or before the scope's end; not valid when none.
  Status last(TagCursor* c) const {
    Status s;
    if (!d_->scoped()) {
      s = c->last();
    } else {
      s = c->seek(t_->def.descending ? d_->scopeLow : d_->scopeHigh, true);
      if (s) s = c->valid() ? c->prev() : c->last();
    }
    return s ? s : fail(s);
  }

  // Lands on r, noting its place when tagged() found it. A walk going
  // `dir` reads the rows it lands on next with r, as many as it has gone.
  Status land(uint32_t r, int dir = 0) {
    const bool placed = t_ && found_ && found_->valid() && found_->recNo() == r;
    Status s = landOn(r, dir, placed ? &*found_ : nullptr);
    if (s && placed) {
      d_->place = std::move(*found_);
      found_.reset();
      notePlace(r);
    }
    return s;
  }

  // Lands on r, which scan() found from the cursor's own place, left on it.
  Status landOnPlace(uint32_t r, int dir) {
    Status s = landOn(r, dir, &*d_->place);
    if (s) notePlace(r);
    return s;
  }

  // Where tagged() last found its row. REQUIRES: it found one since.
  const TagCursor& found() const { return *found_; }

  // How many rows a walk reads ahead: twice as many as it has gone over.
  size_t aheadRows() const {
    uint64_t gone = std::max<uint64_t>(d_->walkSteps, d_->walkEntries);
    return size_t(std::min<uint64_t>(2 * gone, RowReadAhead::kBudgetBytes / d_->st->rowLength()));
  }

  // The rows of the tag from the place of `from` on, going `dir`, in the
  // scope, but for those the filter is known to refuse.
  Status comingInTag(TagCursor from, int dir, std::vector<uint32_t>* rows) const {
    const size_t wanted = aheadRows();
    Status s;
    while (s && from.valid() && rows->size() < wanted) {
      const uint32_t r = from.recNo();
      // A row the table does not have is told by the walk's test of it.
      if (pastScope(from.key(), dir) || r == 0 || r > d_->st->rowCount()) break;
      bool refused = d_->visible.knows(r) && !d_->visible.passes(r);
      if (!refused) rows->push_back(r);
      s = dir > 0 ? from.next() : from.prev();
    }
    return s ? s : fail(s);
  }

  // Learns every row's visibility at once (for counts and positions in
  // natural order).
  Status passesAll() { return d_->visible.testAll(*d_->st, d_->filter, false); }
  // Visible rows among 1..last. REQUIRES: passesAll().
  uint32_t passingUpTo(uint32_t last) const {
    if (!d_->hasRowSet) return d_->visible.passingUpTo(last);
    uint32_t n = 0;
    for (uint32_t r = 1; r <= last; ++r) n += d_->inRowSet(r) && d_->visible.passes(r);
    return n;
  }

  // A failed read of the index: a damaged one is rebuilt for the next
  // call; the failure is told either way.
  Status fail(Status failure) const {
    return namingFile(d_->st->afterTreeFailure(std::move(failure)), d_->path);
  }

 private:
  // Lands on r, whose place in the tag is `at` (null: not known).
  Status landOn(uint32_t r, int dir, const TagCursor* at) {
    // The row the filter's test just read ahead is at hand as it was then.
    if (aheadRec_ == r && aheadRow_) return d_->land(r, aheadRow_);
    const char* row = d_->rowAtHand(r);
    if (!row && dir != 0 && d_->walkSteps > 0) {
      Status s = readAhead(r, dir, at);
      if (!s) return s;
      row = d_->ahead.row(*d_->st, r);
    }
    return d_->land(r, row);
  }

  void notePlace(uint32_t r) {
    d_->placeVersion = d_->st->indexVersion();
    d_->placeRecNo = r;
    d_->placeOrder = d_->order;
  }

  Table::Impl* d_;
  const TagRuntime* t_;
  std::optional<TagCursor> found_;  // where tagged() last found its row
  // The bytes of row aheadRec_ as passesInTag() read them ahead, current
  // until the next read ahead.
  uint32_t aheadRec_ = 0;
  const char* aheadRow_ = nullptr;
};

// One step of a long walk in a tag order without the index's lock, on what
// the last read of it saw (TableState::mayStepUnlocked()). False, having
// moved nothing, when the step needs more: a page not cached then, the
// order's end, a change since, a read that failed.
bool stepUnlocked(Table::Impl* d, int dir, Status* out) {
  const TagRuntime* t = d->tag();
  if (!t || d->dirty || d->eof || d->readScopes > 0 || d->walkSteps < Table::Impl::kExactSteps ||
      !d->place || d->placeRecNo != d->recNo || d->placeOrder != d->order ||
      d->placeVersion != d->st->indexVersion() || !d->st->mayStepUnlocked()) {
    return false;
  }
  Walker w(d);
  // The place itself steps: it is on the row landed on, or dropped.
  TagCursor& c = *d->place;
  uint32_t r = 0;
  d->st->readCachedOnly(true);
  Status s = dir > 0 ? c.next() : c.prev();
  // The place was found in the scope: setScope() starts the walk anew.
  if (s) s = w.scan(c, dir, &r, true);
  d->st->readCachedOnly(false);
  // A failure here is made again under the lock, which tells a real one:
  // a row the pages named a moment ago may be one another PC has dropped
  // since, its bytes cut off the file.
  if (s && r != 0) {
    ++d->walkSteps;
    s = w.landOnPlace(r, dir);
    if (s) {
      *out = Status::ok();
      return true;
    }
  }
  d->place.reset();
  return false;
}

// Lands on r, or marks an order without visible rows (bof and eof).
Status landOrEmpty(Table::Impl* d, Walker& w, uint32_t r) {
  if (r != 0) return w.land(r);
  d->toEof();
  d->bof = true;
  return Status::ok();
}

// Runs `op`, a positioning call that may be repeated, with the index held
// for reading; when it met a damaged index, once more after the index was
// mended (the outermost call only: a nested one leaves it to its caller).
template <typename Op>
Status mendingOnce(Table::Impl* d, Op op) {
  Status s;
  // The outermost call may first try the pages cached without the lock;
  // a page missing there repeats it under the lock.
  bool optimistic = d->readScopes == 0;
  for (int attempt = 0; attempt < 2;) {
    bool missed = false;
    {
      ReadHold hold(d, optimistic);
      s = op();
      missed = d->readUnlocked && s.code() == StatusCode::LockBusy;
    }
    if (missed) {
      optimistic = false;
      continue;
    }
    ++attempt;
    if (s.code() != StatusCode::Corrupt || d->readScopes > 0 || !d->st->indexDamaged()) break;
  }
  return s;
}

// A walk to one end of the order after catching up with other writers:
// `find` sets the row to land on (0: none).
template <typename Find>
Status walkToEnd(const Table& t, Table::Impl* d, Find find) {
  if (!t.isOpen()) return d->notOpen();
  return mendingOnce(d, [&]() -> Status {
    Status s = d->sync();
    if (!s) return s;
    Walker w(d);
    uint32_t r = 0;
    s = find(w, &r);
    if (!s) return s;
    return landOrEmpty(d, w, r);
  });
}

// A live row that meets `condition` and the cursor's filter.
bool meets(const Table::Impl* d, const Expression& condition, const char* row) {
  return row[0] != kRowDeleted && condition.test(row) &&
         (d->filter.isEmpty() || d->filter.test(row));
}

// Compiles the condition of countWhere and deleteWhere, then catches up
// with other writers so that every row is tried.
Status compileCondition(const Table& t, Table::Impl* d, std::string_view expression,
                        Expression* e) {
  if (!t.isOpen()) return d->notOpen();
  Status s = Expression::compile(expression, t.layout(), e);
  if (!s) return namingFile(s, d->path);
  return d->sync();
}

// seek() with the index held.
Status seekHeld(Table::Impl* d, std::string_view value, bool soft) {
  Status s = d->sync();
  if (!s) return s;
  d->found = false;
  const TagRuntime* t = d->tag();
  if (!t) return noTag(d->path);
  std::string prefix = storedForm(*t, value);
  Walker w(d);
  TagCursor c = w.cursorForNewPlace();
  // A value before the scope's start begins at the scope's first entry.
  const bool before = d->scoped() && (t->def.descending ? comparePrefix(prefix, d->scopeHigh) > 0
                                                          : comparePrefix(prefix, d->scopeLow) < 0);
  s = before ? w.first(&c) : c.seek(prefix);
  if (!s) return w.fail(s);
  uint32_t r = 0;
  s = w.tagged(c, +1, &r);
  if (!s) return s;
  if (r != 0 && comparePrefix(w.found().key(), prefix) == 0) {
    d->found = true;
    return w.land(r);
  }
  if (r != 0 && soft) return w.land(r);
  d->toEof();
  return Status::ok();
}

}  // namespace

// --- Orders ----------------------------------------------------------------------

int Table::tagCount() const {
  if (d_->remote) return d_->remote->tagCount();
  return d_->st ? int(d_->st->tags().size()) : 0;
}

const TagDef& Table::tag(int number) const {
  static const TagDef none;
  if (!d_->hasFields() || number < 1 || number > tagCount()) return none;
  return d_->remote ? d_->remote->tag(number) : d_->st->tags()[size_t(number - 1)]->def;
}

void Table::setOrder(int number) {
  if (d_->remote) {
    (void)d_->remote->call(served::Op::SetOrder, {int64_t(number)});
    return;
  }
  if (!d_->st) return;
  (void)d_->commitPending();
  d_->order = number >= 1 && number <= tagCount() ? number : 0;
  d_->keyCurrentRow();
}

bool Table::setOrder(std::string_view tagName) {
  std::string wanted = cp949::upperAscii(tagName);
  for (int i = 1; i <= tagCount(); ++i) {
    if (cp949::upperAscii(tag(i).name) == wanted) {
      setOrder(i);
      return true;
    }
  }
  setOrder(0);
  return false;
}

int Table::order() const { return d_->order; }
std::string Table::orderName() const { return d_->order > 0 ? tag(d_->order).name : std::string(); }

// --- Positioning ----------------------------------------------------------------

Status Table::goTop() {
  if (d_->remote) return d_->remote->call(served::Op::GoTop);
  return walkToEnd(*this, d_.get(), [this](Walker& w, uint32_t* r) {
    if (!d_->tag()) return w.natural(1, +1, r);
    TagCursor c = w.cursor();
    Status s = w.first(&c);
    return s ? w.tagged(c, +1, r) : s;
  });
}

Status Table::goBottom() {
  if (d_->remote) return d_->remote->call(served::Op::GoBottom);
  return walkToEnd(*this, d_.get(), [this](Walker& w, uint32_t* r) {
    if (!d_->tag()) return w.natural(d_->st->rowCount(), -1, r);
    TagCursor c = w.cursor();
    Status s = w.last(&c);
    return s ? w.tagged(c, -1, r) : s;
  });
}

Status Table::skip(long count) {
  if (d_->remote) return d_->remote->skip(count);
  if (!isOpen()) return d_->notOpen();
  if (Status s; (count == 1 || count == -1) && stepUnlocked(d_.get(), int(count), &s)) return s;
  ReadHold hold(d_.get());
  Status s = d_->sync(count != 0);
  if (!s) return s;
  if (count == 0) {
    if (d_->eof || d_->recNo == 0 || d_->recNo > d_->st->rowCount()) return Status::ok();
    return d_->land(d_->recNo);
  }
  Walker w(d_.get());
  const TagRuntime* t = d_->tag();
  int dir = count > 0 ? +1 : -1;
  long steps = count > 0 ? count : -count;
  if (dir > 0 && d_->eof) return Status::ok();
  d_->bof = false;
  // A step in the file's order on the last read's view may meet a row it
  // counted that another PC has dropped since, its bytes cut off the file:
  // caught up under the lock, the step is made again, which tells a real
  // failure. True when it is to be made again; *failed is then ok, or the
  // failure to catch up.
  auto caughtUpAfter = [&](Status* failed) {
    if (*failed || !d_->onLastView) return false;
    d_->walkSteps = 0;
    *failed = d_->sync(true);
    return failed->isOk();
  };
  for (long i = 0; i < steps; ++i) {
    uint32_t r = 0;
    if (t) {
      TagCursor c = w.cursor();
      if (d_->eof) {
        // Back from the end: the last visible row.
        s = w.last(&c);
        if (s) s = w.tagged(c, -1, &r);
      } else {
        bool onIt = false;
        s = w.current(&c, &onIt);
        if (s && dir > 0) {
          if (onIt) s = c.next();
          s = s ? w.tagged(c, +1, &r) : w.fail(s);
        } else if (s) {
          // Not on it: the place found is the entry after the row's.
          s = c.valid() ? c.prev() : w.last(&c);
          s = s ? w.tagged(c, -1, &r) : w.fail(s);
        }
      }
    } else if (d_->eof) {
      s = w.natural(d_->st->rowCount(), -1, &r);
    } else {
      uint32_t from = dir > 0 ? d_->recNo + 1 : d_->recNo - 1;
      if (from >= 1) s = w.natural(from, dir, &r);
    }
    if (caughtUpAfter(&s)) {
      --i;
      continue;
    }
    if (!s) return s;
    if (r == 0) {
      if (dir > 0) {
        d_->toEof();
        return Status::ok();
      }
      // Before the first row: stay on the first visible row, bof set.
      s = goTop();
      d_->bof = true;
      return s;
    }
    s = w.land(r, dir);
    if (caughtUpAfter(&s)) {
      --i;
      continue;
    }
    if (!s) return s;
  }
  return Status::ok();
}

Status Table::goTo(uint32_t recNo) {
  if (d_->remote) return d_->remote->call(served::Op::GoTo, {int64_t(recNo)});
  if (!isOpen()) return d_->notOpen();
  Status s = d_->sync();
  if (!s) return s;
  d_->bof = false;
  // A row asked for by number beyond the rows known here may be one only the
  // file's count shows (see refreshWithCount()).
  if (recNo > d_->st->rowCount()) s = d_->st->refreshWithCount();
  if (!s) return namingFile(s, d_->path);
  if (recNo == 0 || recNo > d_->st->rowCount()) {
    d_->toEof();
    return Status::ok();
  }
  return d_->land(recNo);
}

bool Table::bof() const { return d_->bof; }
bool Table::eof() const { return d_->eof; }
uint32_t Table::recNo() const { return d_->recNo; }
uint32_t Table::recCount() const {
  if (d_->remote) return d_->remote->recCount();
  if (!d_->st) return 0;
  uint32_t n = 0;
  if (!d_->st->readRowCount(&n)) return d_->st->rowCount();
  return n;
}
bool Table::deleted() const { return !d_->row.empty() && !d_->eof && d_->row[0] == kRowDeleted; }

uint32_t Table::keyPosition() {
  if (d_->remote) return uint32_t(d_->remote->number(served::Op::KeyPosition));
  if (!isOpen() || d_->eof) return 0;
  uint32_t n = 0;
  Status s = mendingOnce(d_.get(), [&]() -> Status {
    n = 0;
    Status s = d_->sync();
    if (!s) return s;
    const TagRuntime* t = d_->tag();
    Walker w(d_.get());
    if (!t) {
      s = w.passesAll();
      if (s && d_->recNo > 0) n = w.passingUpTo(std::min(d_->recNo - 1, d_->st->rowCount()));
      return s;
    }
    TagCursor stop = w.cursor();
    bool onIt = false;
    s = w.current(&stop, &onIt);
    TagCursor c = w.cursor();
    if (s) s = w.first(&c);
    for (; s && c.valid(); s = c.next()) {
      if (stop.valid() && c.recNo() == stop.recNo() && c.key() == stop.key()) break;
      bool visible = false;
      s = w.entryVisible(c, &visible);
      n += visible;
    }
    return s ? s : w.fail(s);
  });
  return s ? n + 1 : 0;
}

uint32_t Table::keyCount() {
  if (d_->remote) return uint32_t(d_->remote->number(served::Op::KeyCount));
  if (!isOpen()) return 0;
  uint32_t n = 0;
  Status s = mendingOnce(d_.get(), [&]() -> Status {
    n = 0;
    Status s = d_->sync();
    if (!s) return s;
    const TagRuntime* t = d_->tag();
    Walker w(d_.get());
    if (!t) {
      s = w.passesAll();
      if (s) n = w.passingUpTo(d_->st->rowCount());
      return s;
    }
    // Without a filter, a row set or a deleted row every entry in the range
    // counts: the tree counts them from its pages.
    if (t->built() && d_->filter.isEmpty() && !d_->hasRowSet && d_->st->deletedRows() == 0u) {
      uint64_t entries = 0;
      s = d_->scoped() ? t->tree->countRange(d_->scopeLow, d_->scopeHigh, &entries)
                       : t->tree->countRange({}, {}, &entries);
      // More entries than rows: pages that do not hold what they count.
      if (s && entries > d_->st->rowCount()) s = nsx::corruptNsx();
      n = uint32_t(entries);
      return s ? s : w.fail(s);
    }
    // The range's rows read in runs first, then each entry tested.
    TagCursor c = w.cursor();
    s = w.first(&c);
    std::vector<uint32_t> rows;
    for (TagCursor r = c; s && r.valid() && !w.pastScope(r.key(), +1); s = r.next()) {
      rows.push_back(r.recNo());
    }
    if (s) s = d_->visible.testRows(*d_->st, d_->filter, std::move(rows));
    for (; s && c.valid() && !w.pastScope(c.key(), +1); s = c.next()) {
      bool visible = false;
      s = w.entryVisible(c, &visible);
      n += visible;
    }
    return s ? s : w.fail(s);
  });
  return s ? n : 0;
}

// --- Seek ----------------------------------------------------------------------------

Status Table::seek(std::string_view value, bool soft) {
  if (d_->remote) return d_->remote->call(served::Op::Seek, {std::string(value), soft});
  if (!isOpen()) return d_->notOpen();
  return mendingOnce(d_.get(), [&]() -> Status { return seekHeld(d_.get(), value, soft); });
}

bool Table::found() const { return d_->found; }

// --- Filter and scope -----------------------------------------------------------------

Status Table::setFilter(std::string_view expression) {
  if (d_->remote) return d_->remote->setFilter(expression);
  if (!isOpen()) return d_->notOpen();
  if (expression.find_first_not_of(' ') == std::string_view::npos) {
    d_->filter = Expression();
    d_->filterText.clear();
    d_->visible.clear();
    return Status::ok();
  }
  Expression e;
  Status s = Expression::compile(expression, layout(), &e);
  if (s && e.type() != ValueType::Logical) {
    s = Status::error(
        StatusCode::BadExpression,
        QStringLiteral("필터는 조건식이어야 합니다: %1").arg(cp949::toQString(expression)));
  }
  if (!s) return namingFile(s, d_->path);
  d_->filter = std::move(e);
  d_->filterText = std::string(expression);
  d_->visible.clear();
  return Status::ok();
}

const std::string& Table::filter() const { return d_->filterText; }

void Table::setRowSet(const std::vector<uint32_t>& recNos) {
  if (d_->remote) {
    if (d_->remote->call(served::Op::SetRowSet, {recNos})) d_->hasRowSet = true;
    return;
  }
  d_->rowSet.assign(recNos.empty() ? 0 : *std::max_element(recNos.begin(), recNos.end()) + 1,
                    false);
  for (uint32_t r : recNos) d_->rowSet[r] = true;
  d_->hasRowSet = true;
}

void Table::clearRowSet() {
  if (d_->remote) (void)d_->remote->call(served::Op::ClearRowSet);
  d_->rowSet.clear();
  d_->hasRowSet = false;
}

bool Table::hasRowSet() const { return d_->hasRowSet; }

void Table::setScope(std::string_view top, std::string_view bottom) {
  if (d_->remote) {
    (void)d_->remote->call(served::Op::SetScope, {std::string(top), std::string(bottom)});
    return;
  }
  const TagRuntime* t = d_->st ? d_->tag() : nullptr;
  if (!t) return;
  // The keys from top to bottom in value, whichever way the tag shows them.
  // A walk on goes under the lock until it has found a place in this scope.
  d_->walkSteps = 0;
  d_->scopeOrder = d_->order;
  d_->scopeLow = storedForm(*t, top);
  d_->scopeHigh = storedForm(*t, bottom);
}

void Table::clearScope() {
  if (d_->remote) (void)d_->remote->call(served::Op::ClearScope);
  d_->scopeOrder = 0;
  d_->scopeLow.clear();
  d_->scopeHigh.clear();
}

Status Table::scopeRows(std::vector<uint32_t>* rows) {
  rows->clear();
  if (d_->remote) {
    served::Reply reply;
    Status s = d_->remote->call(served::Op::ScopeRows, {}, &reply);
    if (s) *rows = std::move(reply.rows);
    return s;
  }
  if (!isOpen()) return d_->notOpen();
  return mendingOnce(d_.get(), [&]() -> Status {
    rows->clear();
    Status s = d_->sync();
    if (!s) return s;
    const TagRuntime* t = d_->tag();
    if (!t) return s;
    Walker w(d_.get());
    TagCursor c = w.cursor();
    s = w.first(&c);
    for (; s && c.valid() && !w.pastScope(c.key(), +1); s = c.next()) {
      if (c.recNo() == 0 || c.recNo() > d_->st->rowCount()) return w.fail(nsx::corruptNsx());
      rows->push_back(c.recNo());
    }
    return s ? s : w.fail(s);
  });
}

// --- Counting and deleting by condition ------------------------------------------------

Status Table::countWhere(std::string_view expression, uint32_t* count) {
  *count = 0;
  if (d_->remote) {
    served::Reply reply;
    Status s = d_->remote->call(served::Op::CountWhere, {std::string(expression)}, &reply);
    *count = s ? uint32_t(reply.number) : 0;
    return s;
  }
  Expression e;
  Status s = compileCondition(*this, d_.get(), expression, &e);
  if (!s) return s;
  return d_->st->forEachRow(1, d_->st->rowCount(), [&](uint32_t, const char* row) {
    if (meets(d_.get(), e, row)) ++*count;
  });
}

Status Table::deleteWhere(std::string_view expression, uint32_t* count) {
  if (count) *count = 0;
  if (d_->remote) {
    served::Reply reply;
    Status s = d_->remote->call(served::Op::DeleteWhere, {std::string(expression)}, &reply);
    if (count) *count = uint32_t(reply.number);
    return s;
  }
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  Expression e;
  Status s = compileCondition(*this, d_.get(), expression, &e);
  if (!s) return s;
  // The rows that meet it now; each is read again before and after its lock.
  std::vector<uint32_t> candidates;
  s = d_->st->forEachRow(1, d_->st->rowCount(), [&](uint32_t r, const char* row) {
    if (meets(d_.get(), e, row)) candidates.push_back(r);
  });
  if (!s) return s;
  for (uint32_t r : candidates) {
    s = goTo(r);
    if (!s) return s;
    if (!meets(d_.get(), e, d_->row.data())) continue;
    RowEdit edit(*this);
    // Another user may have changed or deleted the row while we waited: a
    // row deleted already is what was asked for.
    if (!edit.ok() && !deleted()) return edit.status();
    if (!edit.ok() || !meets(d_.get(), e, d_->row.data())) continue;
    s = edit.remove();
    if (!s) return s;
    if (count) ++*count;
  }
  return goTop();
}

}  // namespace xb
