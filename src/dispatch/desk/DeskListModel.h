// The desk's reception list: the grid's columns over the list cursor, and
// reservations drawn in red.
#pragma once

#include "common/grids/TableModel.h"

class DeskListModel : public TableModel {
  Q_OBJECT
 public:
  // `list` (the desk's list cursor on DRD) outlives the model.
  explicit DeskListModel(xb::Table& list, QObject* parent = nullptr);

  // The column of the vehicle, which the grid keeps hidden.
  static constexpr int kVehicleColumn = 5;

  // A row whose reservation time does not begin with a blank is red text.
  QVariant data(const QModelIndex& index, int role) const override;
};
