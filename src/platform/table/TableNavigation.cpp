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

std::string storedForm(const TagRuntime& t, std::string_view value) {
  std::string s(value.substr(0, std::min(value.size(), size_t(t.order.width()))));
  if (t.def.descending) {
    for (char& c : s) c = char(~uint8_t(c));
  }
  return s;
}

int comparePrefix(std::string_view key, std::string_view prefix) {
  size_t n = std::min(key.size(), prefix.size());
  return key.substr(0, n).compare(prefix.substr(0, n));
}

// Walks the rows of one order, telling which are visible (not deleted,
// inside the scope, passing the filter, first of their key on a unique tag).
class Walker {
 public:
  explicit Walker(Table::Impl* d) : d_(d), t_(d->tag()) {}

  // Row r is live and passes the filter, read ahead going `dir` when not
  // known (0 for an index order's random rows).
  Status passes(uint32_t r, int dir, bool* out) {
    if (!d_->inRowSet(r)) {
      *out = false;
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

  // Tag order: from position p going `dir` (p itself included).
  Status tagged(TagOrder::Pos p, int dir, uint32_t* out) {
    *out = 0;
    const TagOrder& o = t_->order;
    for (;;) {
      if (o.isEnd(p)) return Status::ok();
      uint32_t r = o.at(p);
      std::string_view k = o.keyOf(r);
      if (d_->scoped()) {
        if (dir > 0 && comparePrefix(k, d_->scopeHigh) > 0) return Status::ok();
        if (dir < 0 && comparePrefix(k, d_->scopeLow) < 0) return Status::ok();
      }
      ++d_->walkEntries;
      if (entryVisible(p, r, d_->walkSteps > 0 ? dir : 0)) {
        *out = r;
        found_ = p;
        return Status::ok();
      }
      if (dir > 0) {
        p = o.next(p);
      } else {
        if (p == o.begin()) return Status::ok();
        p = o.prev(p);
      }
    }
  }

  // Deleted, scope, unique and filter tests of one entry, met by a walk
  // going `walkDir` (0: not walking).
  bool entryVisible(TagOrder::Pos p, uint32_t r, int walkDir = 0) {
    const TagOrder& o = t_->order;
    if (d_->st->isDeleted(r)) return false;
    std::string_view k = o.keyOf(r);
    if (d_->scoped() &&
        (comparePrefix(k, d_->scopeLow) < 0 || comparePrefix(k, d_->scopeHigh) > 0)) {
      return false;
    }
    if (t_->def.unique && p != o.begin() && o.keyOf(o.at(o.prev(p))) == k) return false;
    if (!d_->inRowSet(r)) return false;
    if (d_->filter.isEmpty()) return true;
    bool visible = false;
    return passesInTag(p, r, walkDir, &visible) && visible;
  }

  // passes() for entry p of the tag: a walk that lands on most entries it
  // goes over tests a row not known yet on the rows it reads ahead from p,
  // which it lands on next anyway, rather than on a block of the file read
  // around the row. One that passes over most (a narrow filter) reads the
  // blocks: whole stretches of the file cost less than row after row.
  Status passesInTag(TagOrder::Pos p, uint32_t r, int walkDir, bool* out) {
    Table::Impl& d = *d_;
    bool landsOnMost = d.walkEntries <= 2 * uint64_t(d.walkSteps);
    if (walkDir != 0 && landsOnMost && d.toldEveryChange() && !d.visible.knows(r)) {
      if (!d.ahead.row(*d.st, r)) {
        Status s = d.ahead.read(*d.st, comingInTag(p, walkDir));
        if (!s) return s;
      }
      if (const char* row = d.ahead.row(*d.st, r)) {
        *out = d.inRowSet(r) && d.visible.learn(*d.st, d.filter, r, row);
        return Status::ok();
      }
    }
    return passes(r, 0, out);
  }

  // The place of the current row in the tag, and whether it is on it.
  TagOrder::Pos current(bool* onIt) const {
    const TagOrder& o = t_->order;
    if (d_->placeRecNo == d_->recNo && d_->placeVersion == o.version()) {
      *onIt = true;
      return d_->place;
    }
    TagOrder::Pos p = o.locate(d_->key, d_->recNo);
    *onIt = !o.isEnd(p) && o.at(p) == d_->recNo;
    return p;
  }

  TagOrder::Pos first() const {
    const TagOrder& o = t_->order;
    return d_->scoped() ? o.lowerBound(d_->scopeLow) : o.begin();
  }

  // The last position at or before the scope's end; end() when none.
  TagOrder::Pos lastPos() const {
    const TagOrder& o = t_->order;
    TagOrder::Pos p = d_->scoped() ? o.lowerBound(d_->scopeHigh, true) : o.end();
    if (p == o.begin()) return o.end();
    return o.prev(p);
  }

  // Lands on r, noting its place when tagged() found it. A walk going
  // `dir` reads the rows it lands on next with r, as many as it has gone.
  Status land(uint32_t r, int dir = 0) {
    bool placed = t_ && !t_->order.isEnd(found_) && t_->order.at(found_) == r;
    if (dir != 0 && d_->walkSteps > 0 && !d_->rowAtHand(r)) {
      Status s = d_->ahead.read(*d_->st, placed ? comingInTag(found_, dir) : comingInFile(r, dir));
      if (!s) return s;
    }
    Status s = d_->land(r);
    if (s && placed) {
      d_->place = found_;
      d_->placeVersion = t_->order.version();
      d_->placeRecNo = r;
    }
    return s;
  }

  // How many rows a walk reads ahead: twice as many as it has gone over.
  size_t aheadRows() const {
    uint64_t gone = std::max<uint64_t>(d_->walkSteps, d_->walkEntries);
    return size_t(std::min<uint64_t>(2 * gone, RowReadAhead::kBudgetBytes / d_->st->rowLength()));
  }

  // The live rows of the tag from `from` on, going `dir`, in the scope,
  // but for those the filter is known to refuse.
  std::vector<uint32_t> comingInTag(TagOrder::Pos from, int dir) const {
    const TagOrder& o = t_->order;
    const size_t wanted = aheadRows();
    std::vector<uint32_t> rows;
    for (TagOrder::Pos p = from; rows.size() < wanted;) {
      uint32_t r = o.at(p);
      std::string_view k = o.keyOf(r);
      if (d_->scoped() &&
          (dir > 0 ? comparePrefix(k, d_->scopeHigh) > 0 : comparePrefix(k, d_->scopeLow) < 0)) {
        break;
      }
      bool refused = d_->visible.knows(r) && !d_->visible.passes(r);
      if (!d_->st->isDeleted(r) && !refused) rows.push_back(r);
      if (dir < 0 && p == o.begin()) break;
      p = dir > 0 ? o.next(p) : o.prev(p);
      if (o.isEnd(p)) break;
    }
    return rows;
  }

  // The rows of the file from r on, going `dir`.
  std::vector<uint32_t> comingInFile(uint32_t r, int dir) const {
    const size_t wanted = aheadRows();
    std::vector<uint32_t> rows;
    for (; r >= 1 && r <= d_->st->rowCount() && rows.size() < wanted; r += uint32_t(dir)) {
      rows.push_back(r);
    }
    return rows;
  }

  // Learns every row's visibility at once (for counts and positions); an
  // index order without a filter needs only the delete flags in memory.
  Status passesAll() {
    if (t_ && d_->filter.isEmpty()) return Status::ok();
    return d_->visible.testAll(*d_->st, d_->filter, t_ != nullptr);
  }
  bool passesKnown(uint32_t r) const { return d_->inRowSet(r) && d_->visible.passes(r); }

 private:
  Table::Impl* d_;
  const TagRuntime* t_;
  TagOrder::Pos found_{SIZE_MAX, 0};  // where tagged() last found its row
};

// Lands on r, or marks an order without visible rows (bof and eof).
Status landOrEmpty(Table::Impl* d, Walker& w, uint32_t r) {
  if (r != 0) return w.land(r);
  d->toEof();
  d->bof = true;
  return Status::ok();
}

// A walk to one end of the order after catching up with other writers:
// `find` sets the row to land on (0: none).
template <typename Find>
Status walkToEnd(const Table& t, Table::Impl* d, Find find) {
  if (!t.isOpen()) return d->notOpen();
  Status s = d->sync();
  if (!s) return s;
  Walker w(d);
  uint32_t r = 0;
  s = find(w, &r);
  if (!s) return s;
  return landOrEmpty(d, w, r);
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
  const TagRuntime* t = d_->tag();
  if (t && !d_->eof && d_->recNo >= 1 && d_->recNo <= t->order.rows()) {
    d_->key = std::string(t->order.keyOf(d_->recNo));
  } else {
    d_->key.clear();
  }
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
    return d_->tag() ? w.tagged(w.first(), +1, r) : w.natural(1, +1, r);
  });
}

Status Table::goBottom() {
  if (d_->remote) return d_->remote->call(served::Op::GoBottom);
  return walkToEnd(*this, d_.get(), [this](Walker& w, uint32_t* r) {
    if (!d_->tag()) return w.natural(d_->st->rowCount(), -1, r);
    TagOrder::Pos p = w.lastPos();
    return d_->tag()->order.isEnd(p) ? Status::ok() : w.tagged(p, -1, r);
  });
}

Status Table::skip(long count) {
  if (d_->remote) return d_->remote->skip(count);
  if (!isOpen()) return d_->notOpen();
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
  for (long i = 0; i < steps; ++i) {
    uint32_t r = 0;
    if (d_->eof) {
      // Back from the end: the last visible row.
      TagOrder::Pos p = t ? w.lastPos() : TagOrder::Pos{};
      if (t) {
        if (!t->order.isEnd(p)) s = w.tagged(p, -1, &r);
      } else {
        s = w.natural(d_->st->rowCount(), -1, &r);
      }
    } else if (t) {
      bool onIt = false;
      TagOrder::Pos p = w.current(&onIt);
      if (dir > 0) {
        s = w.tagged(onIt ? t->order.next(p) : p, +1, &r);
      } else if (p != t->order.begin()) {
        s = w.tagged(t->order.prev(p), -1, &r);
      }
    } else {
      uint32_t from = dir > 0 ? d_->recNo + 1 : d_->recNo - 1;
      if (from >= 1) s = w.natural(from, dir, &r);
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
  if (!d_->sync()) return 0;
  const TagRuntime* t = d_->tag();
  Walker w(d_.get());
  if (!w.passesAll()) return 0;
  uint32_t n = 0;
  if (!t) {
    for (uint32_t r = 1; r < d_->recNo && r <= d_->st->rowCount(); ++r) n += w.passesKnown(r);
    return n + 1;
  }
  const TagOrder& o = t->order;
  bool onIt = false;
  TagOrder::Pos stop = w.current(&onIt);
  for (TagOrder::Pos p = w.first(); p != stop && !o.isEnd(p); p = o.next(p)) {
    if (w.entryVisible(p, o.at(p))) ++n;
  }
  return n + 1;
}

uint32_t Table::keyCount() {
  if (d_->remote) return uint32_t(d_->remote->number(served::Op::KeyCount));
  if (!isOpen()) return 0;
  if (!d_->sync()) return 0;
  const TagRuntime* t = d_->tag();
  Walker w(d_.get());
  if (!w.passesAll()) return 0;
  uint32_t n = 0;
  if (!t) {
    for (uint32_t r = 1; r <= d_->st->rowCount(); ++r) n += w.passesKnown(r);
    return n;
  }
  const TagOrder& o = t->order;
  for (TagOrder::Pos p = w.first(); !o.isEnd(p); p = o.next(p)) {
    uint32_t r = o.at(p);
    if (d_->scoped() && comparePrefix(o.keyOf(r), d_->scopeHigh) > 0) break;
    if (w.entryVisible(p, r)) ++n;
  }
  return n;
}

// --- Seek ----------------------------------------------------------------------------

Status Table::seek(std::string_view value, bool soft) {
  if (d_->remote) return d_->remote->call(served::Op::Seek, {std::string(value), soft});
  if (!isOpen()) return d_->notOpen();
  Status s = d_->sync();
  if (!s) return s;
  d_->found = false;
  const TagRuntime* t = d_->tag();
  if (!t) return noTag(d_->path);
  std::string prefix = storedForm(*t, value);
  Walker w(d_.get());
  const TagOrder& o = t->order;
  TagOrder::Pos p = o.lowerBound(prefix);
  if (d_->scoped() && comparePrefix(prefix, d_->scopeLow) < 0) p = o.lowerBound(d_->scopeLow);
  uint32_t r = 0;
  s = w.tagged(p, +1, &r);
  if (!s) return s;
  if (r != 0 && comparePrefix(o.keyOf(r), prefix) == 0) {
    d_->found = true;
    return w.land(r);
  }
  if (r != 0 && soft) return w.land(r);
  d_->toEof();
  return Status::ok();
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
  std::string low = storedForm(*t, top);
  std::string high = storedForm(*t, bottom);
  if (t->def.descending) std::swap(low, high);
  d_->scopeOrder = d_->order;
  d_->scopeLow = low;
  d_->scopeHigh = high;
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
  Status s = d_->sync();
  if (!s) return s;
  const TagRuntime* t = d_->tag();
  if (!t) return s;
  const TagOrder& o = t->order;
  TagOrder::Pos p = d_->scoped() ? o.lowerBound(d_->scopeLow) : o.begin();
  const TagOrder::Pos end = d_->scoped() ? o.lowerBound(d_->scopeHigh, true) : o.end();
  for (; !o.isEnd(p) && !(p == end); p = o.next(p)) rows->push_back(o.at(p));
  return s;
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
