// The change-log viewer "이벤트관리자": a read-only grid over SLEVENT.DBF of
// the data folder it is given, showing the newest change when it opens.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "common/WindowForwards.h"

namespace xb {
class Table;
}

class TFormSLEvent : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLEvent(std::filesystem::path dataFolder, QWidget* parent = nullptr);
  ~TFormSLEvent() override;

 protected:
  // Opens the log and moves to its last row; a log that cannot be opened
  // is reported and the grid stays empty.
  void showEvent(QShowEvent* event) override;
  // Closes the log.
  void done(int result) override;

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<xb::Table> log_;
  TableModel* model_;  // reads the log on demand
  QTableView* DBGrid;
  QPushButton* BitBtnExit;
};
