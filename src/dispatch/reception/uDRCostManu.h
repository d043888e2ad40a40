// TFormDRCostManu, the route fares window "운행구간(별) 요금관리": the
// office reviews and corrects the fares the desk keeps by itself. Each cell
// is written to its row as soon as it is edited (locked and re-read first;
// a row deleted meanwhile is told, not written); rows are added blank and
// deleted after a confirmation. Opens DRC itself and closes it with the
// window.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void applyOrder();
  void showPosition();
  void goToRecord(uint32_t recNo, int column);

  std::unique_ptr<xb::Table> drc_;
  RouteFareModel* model_;
  QTableView* grid_;
  QCheckBox* order_;
  QRadioButton* enterDown_;
  QLabel* position_;
  uint32_t keptRecNo_ = 0;  // the current cell over a model reset
  int keptColumn_ = 0;
};
