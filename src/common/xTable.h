// TxTable, the code-list picker, and its window TFormTable: the caller
// names a field of SLWITH.DBF, the operator searches, adds or corrects
// entries of that list and picks one (or, with MultiSelect, several).
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/CodeList.h"
#include "common/TableOpener.h"
#include "common/WindowForwards.h"

class TxTable {
 public:
  // `openCodeLists` opens SLWITH.DBF (SLWITHTableOpen); the table is read
  // in the context's data folder. `context` outlives the picker.
  TxTable(AppContext& context, TableOpener openCodeLists);

  bool MultiSelect = false;  // set before Execute: Space collects values
  // Results (CP949), read only when Execute answered true: the chosen value
  // (with MultiSelect the sorted values joined with ","; for SLB021 the
  // SLB0211 column) and, for SLB021 only, the SLB0212 column.
  std::string Value;
  std::string Value2;

  // Shows the list of `field` modally; true when it closed with OK. A code
  // list that cannot be opened is told and answers false.
  bool Execute(std::string_view field, QWidget* owner = nullptr);

 private:
  AppContext& context_;
  TableOpener open_;
};

class TFormTable : public QDialog {
  Q_OBJECT
 public:
  // `list` stands on its open table, which outlives the window.
  TFormTable(CodeList& list, bool multiSelect, QWidget* parent = nullptr);
  ~TFormTable() override;

  // The answer after OK: the first data edit's text (CP949) and, for a
  // two-column list, the current row's columns.
  std::string answer() const;
  std::string answer2() const;

  // Commands of the keys and buttons.
  void Search(std::string_view trimmedText);  // each change of the search text
  void Add();                                 // F2: add, or save while editing
  void Change();                              // F3: change, or cancel the edit
  void ToggleCurrent();                       // Space in multi-select mode
  void AcceptOk();                            // OK / Enter / double click

  bool editing() const { return editing_; }
  uint32_t currentRecNo() const;

  // For tests.
  QTableView* grid() const { return grid_; }
  TxEdit* searchEdit() const { return search_; }
  TxEdit* dataEdit1() const { return data1_; }
  TxEdit* dataEdit2() const { return data2_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* changeButton() const { return change_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool handleKey(QKeyEvent* event);
  void selectRecord(uint32_t recNo);
  void showCurrentRow();
  void enterEdit(uint32_t recNo, bool adding);
  void leaveEdit();
  // Switches the data fields, buttons and captions between editing and browsing.
  void setEditing(bool editing);
  void saveEdit();

  CodeList& list_;
  bool multiSelect_;
  CodeCollection collection_;
  bool editing_ = false;
  bool adding_ = false;
  uint32_t editRecNo_ = 0;
  HighlightModel* model_;
  QTableView* grid_;
  TxEdit* search_;
  TxEdit* data1_;
  TxEdit* data2_;
  QPushButton* add_;
  QPushButton* change_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
