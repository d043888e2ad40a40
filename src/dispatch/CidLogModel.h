// The caller-ID log as the log window's grid shows it: one line per log row
// in arrival order, read afresh from the table on reload().
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "dispatch/CidLogRow.h"

class CidLogModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Reads every row of `log` (natural order, deleted rows hidden). The
  // table's position is left on its last row.
  void reload(xb::Table& log);
  const CidLogRow& row(int index) const { return rows_[size_t(index)]; }
  // The grid line of record recNo, -1 when absent.
  int indexOf(uint32_t recNo) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<CidLogRow> rows_;
};
