// Grid model of the caller-ID log.
#include "dispatch/CidLogModel.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {
// Keeps a copy of the caller-ID log's rows and serves it to a grid as eight text columns. reload()
// swaps the copy inside a model reset, which makes views drop their old indexes; the other methods
// read the copy alone. The headings follow the order of the cases in data().
const char* const kHeaders[] = {"년월일",      "발신시간", "채널",     "발신번호",
                                "출발지 정보", "고객성명", "처리상태", "처리담당"};
}

void CidLogModel::reload(xb::Table& log) {
  beginResetModel();
  rows_.clear();
  // A closed table or a failed goTop() leaves the grid empty, while a failed skip() keeps the rows
  // already read.
  if (log.isOpen() && log.goTop().isOk()) {
    while (!log.eof()) {
      rows_.push_back(readCidLogRow(log));
      if (!log.skip(1).isOk()) break;
    }
    (void)log.goBottom();
  }
  endResetModel();
}

// Scans from the top; the line found counts from 0 and holds until the next reload().
int CidLogModel::indexOf(uint32_t recNo) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].recNo == recNo) return int(i);
  return -1;
}

int CidLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int CidLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant CidLogModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const CidLogRow& r = rows_[size_t(index.row())];
  switch (index.column()) {
    case 0:
      return cp949::toQString(r.date);
    case 1:
      return cp949::toQString(r.time);
    case 2:
      return cp949::toQString(r.com);
    case 3:
      return cp949::toQString(r.tel);
    case 4:
      // Cut before conversion, so the limit counts CP949 bytes: 30 hold 15 Hangul syllables.
      return cp949::toQString(cp949::leftBytes(r.memo2, 30));
    case 5:
      return cp949::toQString(cidLogNameColumn(r));
    case 6:
      return cp949::toQString(r.stat);
    case 7:
      return cp949::toQString(r.opname);
    default:
      return {};
  }
}

QVariant CidLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 8)
    return {};
  return QString::fromUtf8(kHeaders[section]);
}
