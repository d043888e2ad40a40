// The route fares grid's model: the DRC columns of the window, editable.
// What the operator types stays with its row until the row is posted (or
// cancelled): only the cells changed are written, under the row's lock; a
// cell refused keeps its text, marked, for the operator to correct.
#pragma once

#include <QString>
#include <map>

#include "common/grids/TableModel.h"
#include "platform/table/Status.h"

class RouteFareModel : public TableModel {
  Q_OBJECT
 public:
  // `drc` must outlive the model.
  RouteFareModel(xb::Table& drc, QObject* parent = nullptr);

  // Colours the first column yellow (the name order) or leaves it white.
  void setFirstColumnMarked(bool marked);

  // The model row the operator is changing; -1 when none.
  int draftRow() const;
  // A first refused cell of that row; invalid when none.
  QModelIndex refusedCell() const;
  // Starts a new row, shown last until posted; answers its model row.
  // REQUIRES: no row being changed.
  int insertDraft();
  // Writes the row being changed (nothing to do: ok) and reads the rows
  // again. A refused cell keeps the row for correction; a row another PC
  // deleted meanwhile is forgotten. *written: the record written, else 0.
  xb::Status post(uint32_t* written);
  // Forgets the row being changed and reads the rows again.
  void cancel();

  int rowCount(const QModelIndex& parent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Keeps a changed cell with its row; answers true also for a refused
  // one (its text is kept and cellRefused() tells why).
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void cellRefused(const QModelIndex& index, const QString& reason);

 private:
  struct Cell {
    QString text;
    QString refusal;  // empty when the cell may be written
  };
  struct Draft {
    bool active = false;
    uint32_t recNo = 0;  // 0: a new row
    std::map<int, Cell> cells;  // by column
  };
  void forget();

  xb::Table& drc_;
  bool marked_ = false;
  Draft draft_;
};
