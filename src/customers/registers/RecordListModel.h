// A read-only grid model over a chosen list of rows of one table (the
// card's trips and referrals): the cells are read once when the list is
// loaded, so painting never moves a cursor the card's logic works on.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "common/grids/TableModel.h"

namespace xb {
class Table;
}

class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordListModel(std::vector<TableColumn> columns, QObject* parent = nullptr);

  // Reads the rows `records` of `table` (in that order) and resets the
  // views; the table is left on the last row read. An empty list empties
  // the grid.
  void load(xb::Table& table, const std::vector<uint32_t>& records);
  uint32_t recNo(int row) const;
  // The column drawn on a yellow background; -1 (the default) for none.
  void setHighlightedColumn(int column) { highlighted_ = column; }
  const std::vector<TableColumn>& columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TableColumn> columns_;
  std::vector<uint32_t> records_;
  std::vector<std::vector<QString>> cells_;
  int highlighted_ = -1;
};
