// The route fares grid's model: the DRC columns of the window, editable;
// an edit is written to its row at once (RouteFares), a refusal told.
#pragma once

#include "common/grids/TableModel.h"

class RouteFareModel : public TableModel {
  Q_OBJECT
 public:
  // `drc` must outlive the model.
  RouteFareModel(xb::Table& drc, QObject* parent = nullptr);

  // Colours the first column yellow (the name order) or leaves it white.
  void setFirstColumnMarked(bool marked);

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  xb::Table& drc_;
  bool marked_ = false;
};
