// TFormPostMain, the postcode directory window: browse the national
// directory in postcode or address order, add, change, delete and find
// rows, and rebuild the area codes and address texts of every row.
#pragma once

#include <QDialog>
#include <cstdint>

#include "common/TableOpener.h"
#include "common/WindowForwards.h"
#include "common/postcode/PostcodeDirectory.h"
#include "platform/table/Table.h"

class TFormPostMain : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Browse, New, Change, Delete, Find, Rebuild };

  // `openDirectory` opens POSTCODE.DBF (POSTCODETableOpen) in the
  // context's data folder when the window is shown; `context` outlives it.
  TFormPostMain(AppContext& context, TableOpener openDirectory, QWidget* parent = nullptr);
  ~TFormPostMain() override;

  // The commands of the keys. In browse mode: F2 add, F3 change (also a
  // double click), F4 delete, F5 find, F7 rebuild; in the edit modes F12
  // saves and Esc cancels. Change and delete do nothing without a row.
  void Add();
  void Change();
  void Delete();
  void Find();
  void Rebuild();
  void Save();
  void Cancel();

  Mode mode() const { return mode_; }
  QString heading() const;
  xb::Table& table() { return table_; }

  // For tests.
  QTableView* grid() const { return grid_; }
  HighlightModel* model() const { return model_; }
  TxEdit* codeEdit() const { return code_; }
  TxEdit* dddEdit() const { return ddd_; }
  TxEdit* sidoEdit() const { return sido_; }
  TxEdit* gugunEdit() const { return gugun_; }
  TxEdit* dongEdit() const { return dong_; }
  TxEdit* bunjiEdit() const { return bunji_; }
  QCheckBox* autoFillBox() const { return autoFill_; }
  QCheckBox* autoNextBox() const { return autoNext_; }
  QRadioButton* addressOrderButton() const { return byAddress_; }
  QLabel* positionLabel() const { return position_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool handleKey(int key);
  void setMode(Mode mode);
  void browse();
  void editMode(Mode mode);
  // The record of the grid's current row, with the table on it; 0 without one.
  uint32_t currentRow();
  void showRow();
  void showEdits(const PostcodeRow& row);
  void selectRecord(uint32_t recNo);
  void applySort();

  AppContext& context_;
  TableOpener open_;
  xb::Table table_;
  Mode mode_ = Mode::Browse;
  uint32_t editRecNo_ = 0;  // the row a change writes
  bool opened_ = false;
  HighlightModel* model_;
  QTableView* grid_;
  QLabel* heading_;
  QLabel* position_;
  QGroupBox* editGroup_;
  TxEdit* code_;
  TxEdit* ddd_;
  TxEdit* sido_;
  TxEdit* gugun_;
  TxEdit* dong_;
  TxEdit* bunji_;
  QPushButton* add_;
  QPushButton* change_;
  QPushButton* delete_;
  QPushButton* find_;
  QPushButton* rebuild_;
  QPushButton* close_;
  QPushButton* save_;
  QPushButton* cancel_;
  QRadioButton* byZip_;
  QRadioButton* byAddress_;
  QCheckBox* autoFill_;
  QCheckBox* autoNext_;
};
