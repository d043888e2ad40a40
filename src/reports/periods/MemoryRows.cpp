// A print's rows read into memory in file order, each put in its place in
// the order.
#include "reports/periods/MemoryRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace reports {

namespace {

constexpr uint32_t kOutside = std::numeric_limits<uint32_t>::max();

}  // namespace

MemoryRows::MemoryRows(std::vector<std::string> fields) {
  for (std::string& name : fields) fields_.push_back({cp949::upperAscii(name)});
}

bool MemoryRows::readsInFileOrder(const xb::Table& table) {
  const int order = table.order();
  return order != 0 && !table.tag(order).unique && !table.hasRowSet();
}

bool MemoryRows::scatteredRows(const std::vector<uint32_t>& inScope) {
  // The cursor reads rows a few apart in one run; a step back or far ahead
  // costs it a read of its own. One such step in sixteen already costs the
  // walk more than the pass in file order and the copy do.
  constexpr uint32_t kNearRows = 8;
  constexpr size_t kStepsPerFar = 16;
  size_t far = 0;
  for (size_t i = 1; i < inScope.size(); ++i)
    if (inScope[i] < inScope[i - 1] || inScope[i] - inScope[i - 1] > kNearRows) ++far;
  return far * kStepsPerFar > inScope.size();
}

xb::Status MemoryRows::scattered(xb::Table& table, bool* scattered) {
  *scattered = false;
  if (!readsInFileOrder(table)) return xb::Status::ok();
  std::vector<uint32_t> inScope;
  xb::Status status = table.scopeRows(&inScope);
  if (status) *scattered = scatteredRows(inScope);
  return status;
}

void MemoryRows::clear() {
  bytes_.clear();
  recNos_.clear();
  at_ = 0;
}

xb::Status MemoryRows::readHeld(const xb::Table& table,
                                const std::function<xb::Status()>& reading) {
  clear();
  layOut(table);
  xb::Status status;
  try {
    status = reading();
  } catch (const std::bad_alloc&) {
    // Taken before the table is narrowed, or while walking it as it is.
    status = xb::Status::error(xb::StatusCode::IoError,
                               QStringLiteral("메모리가 부족하여 출력할 자료를 읽지 못했습니다."));
  }
  if (!status) clear();
  return status;
}

xb::Status MemoryRows::read(xb::Table& table) {
  return readHeld(table, [&] {
    if (!readsInFileOrder(table)) return readInOrder(table);
    std::vector<uint32_t> inScope;
    xb::Status status = table.scopeRows(&inScope);
    return status ? readInFileOrder(table, inScope) : status;
  });
}

xb::Status MemoryRows::readWhenScattered(xb::Table& table, bool* held) {
  *held = false;
  clear();
  if (!readsInFileOrder(table)) return xb::Status::ok();
  std::vector<uint32_t> inScope;
  xb::Status status = table.scopeRows(&inScope);
  if (!status || !scatteredRows(inScope)) return status;
  status = readHeld(table, [&] { return readInFileOrder(table, inScope); });
  *held = status.isOk();
  return status;
}

void MemoryRows::layOut(const xb::Table& table) {
  rowWidth_ = 0;
  for (Held& held : fields_) {
    held.tableField = table.fieldIndex(held.name);
    const bool kept = held.tableField >= 0 && table.layout()[size_t(held.tableField)].type != 'M';
    if (!kept) held.tableField = -1;
    held.width = kept ? size_t(table.layout()[size_t(held.tableField)].width) : 0;
    held.offset = rowWidth_;
    rowWidth_ += held.width;
  }
}

void MemoryRows::take(const xb::Table& table, size_t row) {
  char* at = bytes_.data() + row * rowWidth_;
  for (const Held& held : fields_) {
    if (held.width == 0) continue;
    const std::string_view value = table.fieldBytes(held.tableField);
    const size_t length = std::min(value.size(), held.width);
    std::memcpy(at + held.offset, value.data(), length);
    std::memset(at + held.offset + length, ' ', held.width - length);
  }
  recNos_[row] = table.recNo();
}

xb::Status MemoryRows::readInOrder(xb::Table& table) {
  xb::Status status = table.goTop();
  while (status && !table.eof()) {
    const size_t row = recNos_.size();
    recNos_.push_back(0);
    bytes_.resize((row + 1) * rowWidth_);
    take(table, row);
    status = table.skip();
  }
  return status;
}

xb::Status MemoryRows::readInFileOrder(xb::Table& table, const std::vector<uint32_t>& inScope) {
  // Each row's place in the order, the rows of equal key as the tag holds
  // them; a pass in file order narrowed to these meets just the rows the
  // order shows (filter and deleted rows still tested there).
  std::vector<uint32_t> place(size_t(table.recCount()) + 1, kOutside);
  for (uint32_t i = 0; i < inScope.size(); ++i)
    if (inScope[i] < place.size()) place[inScope[i]] = i;
  recNos_.assign(inScope.size(), 0);
  bytes_.resize(inScope.size() * rowWidth_);
  std::vector<char> met(inScope.size(), 0);
  // The rows of the file's second half are read at the same time on a
  // second thread, by a cursor of its own there (the engine's cursors on
  // two threads meet as two PCs' do); a table served by the server, or one
  // the second cursor cannot open, is read whole here.
  const uint32_t half = table.recCount() / 2;
  std::vector<uint32_t> first, second;
  for (const uint32_t recNo : inScope) (recNo <= half ? first : second).push_back(recNo);
  const bool split = !table.isServed() && !first.empty() && !second.empty();
  bool secondRead = false;
  xb::Status secondStatus;
  std::thread secondThread;
  if (split) {
    secondThread = std::thread([&, path = table.path(), filter = table.filter()] {
      try {
        xb::Table cursor;
        if (!cursor.open(path) || !cursor.setFilter(filter)) return;
        secondRead = true;
        secondStatus = readPass(cursor, second, place, met);
      } catch (const std::bad_alloc&) {
        secondRead = false;  // read here after all
      }
    });
  }
  const int order = table.order();
  xb::Status status = readPass(table, split ? first : inScope, place, met);
  if (secondThread.joinable()) secondThread.join();
  if (status && split) status = secondRead ? secondStatus : readPass(table, second, place, met);
  table.clearRowSet();
  table.setOrder(order);
  if (status) keepOnly(met);
  return status;
}

xb::Status MemoryRows::readPass(xb::Table& cursor, const std::vector<uint32_t>& rows,
                                const std::vector<uint32_t>& place, std::vector<char>& met) {
  cursor.setRowSet(rows);
  cursor.setOrder(0);
  xb::Status status = cursor.goTop();
  while (status && !cursor.eof()) {
    // A row appended by another PC since the order was read is outside it.
    const uint32_t recNo = cursor.recNo();
    if (recNo < place.size() && place[recNo] != kOutside) {
      take(cursor, place[recNo]);
      met[place[recNo]] = 1;
    }
    status = cursor.skip();
  }
  return status;
}

void MemoryRows::keepOnly(const std::vector<char>& kept) {
  size_t to = 0;
  for (size_t from = 0; from < recNos_.size(); ++from) {
    if (!kept[from]) continue;
    if (to != from) {
      std::memmove(bytes_.data() + to * rowWidth_, bytes_.data() + from * rowWidth_, rowWidth_);
      recNos_[to] = recNos_[from];
    }
    ++to;
  }
  recNos_.resize(to);
  bytes_.resize(to * rowWidth_);
  at_ = 0;
}

xb::Status MemoryRows::keepWhere(const std::function<xb::Status(bool* keep)>& keep) {
  std::vector<char> kept(recNos_.size(), 0);
  for (at_ = 0; at_ < recNos_.size(); ++at_) {
    bool wanted = false;
    xb::Status status = keep(&wanted);
    if (!status) {
      at_ = 0;
      return status;
    }
    kept[at_] = wanted;
  }
  keepOnly(kept);
  return xb::Status::ok();
}

std::string_view MemoryRows::fieldAt(size_t row, int field) const {
  if (field < 0 || size_t(field) >= fields_.size()) return {};
  const Held& held = fields_[size_t(field)];
  return {bytes_.data() + row * rowWidth_ + held.offset, held.width};
}

xb::Status MemoryRows::goTop() {
  at_ = 0;
  return xb::Status::ok();
}

xb::Status MemoryRows::skip() {
  if (at_ < recNos_.size()) ++at_;
  return xb::Status::ok();
}

xb::Status MemoryRows::goToRecordOrEnd(uint32_t recNo) {
  at_ = 0;
  if (recNo == 0) return xb::Status::ok();
  while (at_ < recNos_.size() && recNos_[at_] != recNo) ++at_;
  return xb::Status::ok();
}

int MemoryRows::fieldIndex(std::string_view name) const {
  const std::string wanted = cp949::upperAscii(name);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == wanted && fields_[i].tableField >= 0) return int(i);
  return -1;
}

std::string MemoryRows::getString(int field) const {
  if (field < 0 || size_t(field) >= fields_.size() || eof()) return {};
  const Held& held = fields_[size_t(field)];
  return std::string(bytes_.data() + at_ * rowWidth_ + held.offset, held.width);
}

}  // namespace reports
