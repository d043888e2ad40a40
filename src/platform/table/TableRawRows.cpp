// Table cursors: whole rows as stored, for before-images and roll-backs.
#include <map>

#include "platform/table/FieldCodec.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/Table.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

Status refused(const Table::Impl& d, const char* why) {
  return Status::error(StatusCode::InvalidArgument,
                       QStringLiteral("%1 (%2)").arg(QString::fromUtf8(why), shownName(d.path)));
}

}  // namespace

std::string Table::rowBytes() const {
  if (d_->remote) return d_->remote->rowBytes();
  if (!isOpen() || d_->eof || d_->recNo == 0 || d_->recNo > d_->st->rowCount()) return {};
  std::string bytes(d_->st->rowLength(), '\0');
  if (!d_->st->readRow(d_->recNo, bytes.data())) return {};
  return bytes;
}

Status Table::restoreRow(std::string_view bytes) {
  if (d_->remote) return d_->remote->call(served::Op::RestoreRow, {std::string(bytes)});
  if (!isOpen()) return d_->notOpen();
  if (bytes.size() != d_->st->rowLength()) return refused(*d_, "행의 길이가 맞지 않습니다.");
  Status s = d_->requireWritable();
  if (!s) return s;
  d_->row.assign(bytes);
  d_->memos.clear();
  d_->dirty = true;
  return d_->commitPending();
}

Status Table::setIntEach(std::string_view field,
                         const std::vector<std::pair<uint32_t, int64_t>>& values) {
  if (d_->remote) return d_->remote->call(served::Op::SetIntEach, {std::string(field), values});
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  if (d_->mode != OpenMode::Exclusive && !d_->tableLocked) {
    return refused(*d_, "테이블을 잠근 뒤에 여러 행을 쓸 수 있습니다.");
  }
  if (d_->dirty || d_->reserved != 0) return refused(*d_, "수정 중인 행을 먼저 저장하십시오.");
  const int index = fieldIndex(field);
  if (index < 0 || layout()[size_t(index)].type != 'N') {
    return refused(*d_, "숫자 필드가 아닙니다.");
  }
  if (values.empty()) return Status::ok();
  TableState& st = *d_->st;
  // Every row read (in large chunks) and changed before the first write:
  // a refused value leaves the file as it was. The rows and their keys go
  // in one change.
  TableState::Change change(st);
  Status s = change.begin();
  const FieldDef& f = *d_->field(index);
  const uint32_t offset = d_->fieldOffset(index);
  std::map<uint32_t, int64_t> wanted(values.begin(), values.end());
  const uint32_t first = wanted.begin()->first, last = wanted.rbegin()->first;
  if (s && (first == 0 || last > st.rowCount())) s = refused(*d_, "없는 행입니다.");
  const size_t width = st.rowLength();
  std::vector<uint32_t> recNos;
  std::string rows;  // the rows of recNos, back to back
  recNos.reserve(wanted.size());
  rows.reserve(wanted.size() * width);
  if (s) {
    auto next = wanted.begin();
    s = st.forEachChunk(first, last, [&](uint32_t from, uint32_t n, const char* chunk) {
      for (; next != wanted.end() && next->first < from + n; ++next) {
        const size_t at = rows.size();
        rows.append(chunk + size_t(next->first - from) * width, width);
        recNos.push_back(next->first);
        if (Status put = field::putInteger(rows.data() + at, offset, f, next->second); !put) {
          return put;
        }
      }
      return Status::ok();
    });
  }
  for (size_t i = 0; s && i < recNos.size(); ++i) s = change.put(recNos[i], rows.data() + i * width);
  if (s) s = change.commit();
  if (!s) return namingFile(s, d_->path);
  if (!d_->eof && d_->recNo != 0 && !d_->land(d_->recNo)) d_->toEof();
  return Status::ok();
}

Status Table::dropLastRow(uint32_t recNo) {
  if (d_->remote) return d_->remote->call(served::Op::DropLastRow, {int64_t(recNo)});
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  if (d_->mode != OpenMode::Exclusive && !d_->tableLocked) {
    return refused(*d_, "테이블을 잠근 뒤에 마지막 행을 지울 수 있습니다.");
  }
  if (d_->reserved != 0) return refused(*d_, "추가 중인 행을 먼저 저장하거나 취소하십시오.");
  TableState& st = *d_->st;
  const int fd = d_->own.fd();
  // Appenders hold the append lock only briefly and never wait for a row
  // lock under it, so waiting here under the table lock cannot deadlock.
  if (!locks::lockWaiting(fd, locks::kAppendLock, 1, locks::Kind::Exclusive, lockTimeout())) {
    return d_->lockBusy();
  }
  // The row leaves the tags and the count in one change; the bytes left
  // beyond the count are cut off after it.
  TableState::Change change(st);
  Status s = change.begin();
  uint32_t count = 0;
  if (s) s = st.readRowCount(&count);
  if (s && (recNo == 0 || recNo != count)) s = refused(*d_, "마지막 행이 아닙니다.");
  if (s) s = change.put(recNo, nullptr);
  if (s) change.setRowCount(recNo - 1);
  if (s) s = change.commit();
  if (s) s = st.dbf().truncate(st.rowOffset(recNo) + 1);
  locks::unlock(fd, locks::kAppendLock, 1);
  if (!s) return namingFile(s, d_->path);
  st.forgetRowsAfter(recNo - 1);
  if (d_->recNo == recNo) {
    d_->dirty = false;
    d_->memos.clear();
    d_->toEof();
  }
  return Status::ok();
}

}  // namespace xb
