// The caller-ID log as the log window's grid shows it: one line per log row
// in the log table's order (arrival order), read from the table on demand.
#pragma once

#include <QObject>
#include <vector>

#include "common/grids/TableModel.h"

// The grid's columns: date, time, channel, number, the place of departure
// (MEMO2, 30 bytes), the caller's name (cidLogNameColumn), state, operator.
std::vector<TableColumn> cidLogColumns();

class CidLogModel : public TableModel {
  Q_OBJECT
 public:
  // `log` must outlive the model; rows appear at refresh().
  explicit CidLogModel(xb::Table& log, QObject* parent = nullptr)
      : TableModel(log, cidLogColumns(), parent) {}
};
