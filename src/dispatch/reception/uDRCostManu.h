// TFormDRCostManu, the route fares window "운행구간(별) 요금관리": the
// office reviews and corrects the fares the desk keeps by itself. The cells
// typed into a row are posted together when the operator posts, leaves the
// row, refreshes or closes the window (only those cells, the row locked and
// re-read first; a row deleted meanwhile is told, not written) or dropped
// when he cancels; a refused cell is told and kept for correction. Rows are
// inserted at the end (추가 or Insert) and deleted after a confirmation (F4).
// Opens DRC itself and closes it with the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "customers/PlacedDialog.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QTableView;
class RouteFareModel;

namespace xb {
class Table;
}

class TFormDRCostManu : public PlacedDialog {
  Q_OBJECT
 public:
  // Opens DRC of `dataFolder`; a failure is told and the window shows no rows.
  explicit TFormDRCostManu(const std::filesystem::path& dataFolder, QWidget* parent = nullptr);
  ~TFormDRCostManu() override;

  QTableView* grid() const { return grid_; }
  QCheckBox* orderBox() const { return order_; }
  QRadioButton* enterDown() const { return enterDown_; }
  QLabel* positionLabel() const { return position_; }

 public slots:
  void DeleteRow();
  void InsertRow();
  void PostRow();
  void CancelRow();
  void RefreshRows();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void applyOrder();
  void showPosition();
  void goToRecord(uint32_t recNo, int column);
  // Posts the row being changed; on a refusal tells it and puts the
  // operator back on the row (at the refused cell). Answers success.
  bool postDraft();
  void backToDraft();
  void moveOnAfterEnter();
  // Runs the row command of `key` (F4, Insert); false for any other key.
  bool rowKey(int key);

  std::unique_ptr<xb::Table> drc_;
  RouteFareModel* model_;
  QTableView* grid_;
  QCheckBox* order_;
  QRadioButton* enterDown_;
  QLabel* position_;
  uint32_t keptRecNo_ = 0;  // the current cell over a model reset
  int keptColumn_ = 0;
  bool keptDraft_ = false;       // ... when it was on the row being changed
  bool posting_ = false;         // a post moves the current cell itself
  bool refusalQueued_ = false;   // one notice for a refused cell
};
