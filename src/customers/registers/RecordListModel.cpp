// The snapshot grid model of a list of rows.
#include "customers/registers/RecordListModel.h"

#include <QColor>

#include "platform/table/Table.h"

// Copies chosen rows of a table into memory as formatted text and serves a grid from that copy.
// load fills records_ and cells_ in step, so a grid row has the same index in both, and the
// model's other methods answer without touching the table. The columns given at construction
// supply the fields, formats, alignments and captions. Later changes to the table show only after
// another load.
RecordListModel::RecordListModel(std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RecordListModel::load(xb::Table& table, const std::vector<uint32_t>& records) {
  beginResetModel();
  records_ = records;
  cells_.clear();
  cells_.reserve(records.size());
  for (uint32_t recNo : records) {
    std::vector<QString> row;
    // The cursor must stand on the record before formatting, since each format also receives the
    // table. A record that cannot be reached keeps its place as a blank row.
    if (table.goTo(recNo).isOk()) {
      for (const TableColumn& c : columns_) {
        // A column without a field gets an empty raw value, and its format can work from the
        // table's current row.
        row.push_back(c.format(c.field.empty() ? std::string() : table.getString(c.field), table));
      }
    }
    // Pads a blank row to full width, because data() indexes the cells by column without a further
    // check.
    row.resize(columns_.size());
    cells_.push_back(std::move(row));
  }
  endResetModel();
}

uint32_t RecordListModel::recNo(int row) const {
  // Gives 0 for a row outside the list, including the -1 of an invalid index.
  return row >= 0 && size_t(row) < records_.size() ? records_[size_t(row)] : 0;
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(cells_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || size_t(index.row()) >= cells_.size()) return {};
  const TableColumn& c = columns_[size_t(index.column())];
  if (role == Qt::DisplayRole) return cells_[size_t(index.row())][size_t(index.column())];
  if (role == Qt::TextAlignmentRole) return int(c.alignment);
  if (role == Qt::BackgroundRole && index.column() == highlighted_) return QColor(Qt::yellow);
  return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section < 0 || size_t(section) >= columns_.size()) return {};
  return columns_[size_t(section)].caption;
}
