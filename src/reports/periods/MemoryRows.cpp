// A print's rows read into memory in file order and sorted into the order's.
#include "reports/periods/MemoryRows.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

xb::Status MemoryRows::scattered(xb::Table& table, bool* scattered) {
  *scattered = false;
  if (!readsInFileOrder(table)) return xb::Status::ok();
  std::vector<uint32_t> inScope;
  xb::Status status = table.scopeRows(&inScope);
  if (!status) return status;
  // One step back in the file in sixteen already costs the walk more than
  // the pass in file order and the copy do.
  constexpr size_t kStepsPerBack = 16;
  size_t back = 0;
  for (size_t i = 1; i < inScope.size(); ++i)
    if (inScope[i] < inScope[i - 1]) ++back;
  *scattered = back * kStepsPerBack > inScope.size();
  return status;
}

xb::Status MemoryRows::read(xb::Table& table) {
  bytes_.clear();
  rowStart_.clear();
  recNos_.clear();
  order_.clear();
  at_ = 0;
  layOut(table);
  xb::Status status = readsInFileOrder(table) ? readInFileOrder(table) : readInOrder(table);
  if (!status) {
    bytes_.clear();
    rowStart_.clear();
    recNos_.clear();
    order_.clear();
  }
  return status;
}

void MemoryRows::layOut(const xb::Table& table) {
  rowWidth_ = 0;
  for (Held& held : fields_) {
    held.tableField = table.fieldIndex(held.name);
    const bool kept = held.tableField >= 0 && table.layout()[size_t(held.tableField)].type != 'M';
    if (!kept) held.tableField = -1;
    held.width = kept ? size_t(table.layout()[size_t(held.tableField)].width) : 0;
    rowWidth_ += held.width;
  }
}

void MemoryRows::take(const xb::Table& table) {
  // A row: one byte per field with its length without trailing blanks,
  // then those bytes; a month's texts are mostly blanks, and every byte
  // held is memory the system must hand over and clear first.
  const size_t start = bytes_.size();
  char* row = bytes_.extend(fields_.size() + rowWidth_);
  char* at = row + fields_.size();
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Held& held = fields_[i];
    size_t length = 0;
    if (held.tableField >= 0) {
      const std::string value = table.getString(held.tableField);
      length = std::min(value.size(), held.width);
      while (length > 0 && value[length - 1] == ' ') --length;
      std::memcpy(at, value.data(), length);
      at += length;
    }
    row[i] = char(uint8_t(length));
  }
  bytes_.truncate(size_t(at - row) + start);
  rowStart_.push_back(start);
  recNos_.push_back(table.recNo());
}

xb::Status MemoryRows::readInOrder(xb::Table& table) {
  xb::Status status = table.goTop();
  while (status && !table.eof()) {
    take(table);
    status = table.skip();
  }
  for (uint32_t i = 0; i < recNos_.size(); ++i) order_.push_back(i);
  return status;
}

xb::Status MemoryRows::readInFileOrder(xb::Table& table) {
  // Each row's place in the order, the rows of equal key as the tag holds
  // them; a pass in file order narrowed to these meets just the rows the
  // order shows (filter and deleted rows still tested there).
  std::vector<uint32_t> inScope;
  xb::Status status = table.scopeRows(&inScope);
  if (!status) return status;
  std::vector<uint32_t> place(size_t(table.recCount()) + 1, kOutside);
  for (uint32_t i = 0; i < inScope.size(); ++i)
    if (inScope[i] < place.size()) place[inScope[i]] = i;
  const int order = table.order();
  table.setRowSet(inScope);
  table.setOrder(0);
  std::vector<uint32_t> places;
  places.reserve(inScope.size());
  recNos_.reserve(inScope.size());
  rowStart_.reserve(inScope.size());
  status = table.goTop();
  while (status && !table.eof()) {
    // A row appended by another PC since the order was read is outside it.
    const uint32_t recNo = table.recNo();
    if (recNo < place.size() && place[recNo] != kOutside) {
      take(table);
      places.push_back(place[recNo]);
    }
    status = table.skip();
  }
  table.clearRowSet();
  table.setOrder(order);
  if (!status) return status;
  // Each place is taken once: the rows fall into the order without a sort.
  std::vector<uint32_t> byPlace(inScope.size(), kOutside);
  for (uint32_t i = 0; i < places.size(); ++i) byPlace[places[i]] = i;
  for (uint32_t row : byPlace)
    if (row != kOutside) order_.push_back(row);
  return status;
}

xb::Status MemoryRows::keepWhere(const std::function<xb::Status(bool* keep)>& keep) {
  std::vector<uint32_t> kept;
  for (at_ = 0; at_ < order_.size(); ++at_) {
    bool wanted = false;
    xb::Status status = keep(&wanted);
    if (!status) {
      at_ = 0;
      return status;
    }
    if (wanted) kept.push_back(order_[at_]);
  }
  order_ = std::move(kept);
  at_ = 0;
  return xb::Status::ok();
}

xb::Status MemoryRows::goTop() {
  at_ = 0;
  return xb::Status::ok();
}

xb::Status MemoryRows::skip() {
  if (at_ < order_.size()) ++at_;
  return xb::Status::ok();
}

xb::Status MemoryRows::goToRecordOrEnd(uint32_t recNo) {
  at_ = 0;
  if (recNo == 0) return xb::Status::ok();
  while (at_ < order_.size() && recNos_[order_[at_]] != recNo) ++at_;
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
  const char* row = bytes_.data() + rowStart_[order_[at_]];
  const char* at = row + fields_.size();
  for (int i = 0; i < field; ++i) at += uint8_t(row[i]);
  std::string value(at, uint8_t(row[field]));
  value.resize(fields_[size_t(field)].width, ' ');
  return value;
}

}  // namespace reports
