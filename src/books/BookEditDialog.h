// BookEditDialog, the frame the books' modal registers share (the invoice
// customers, their item lines, the bank, loan and card masters): a grid over
// one table, the state caption and the position label "n / m" above it, an
// entry panel that only the edit states enable, and the save and cancel
// buttons F12 and Esc stand for. Each register builds its own panel into
// these members, lists its commands once (button, key and what it runs) and
// says how its current row is shown.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "books/books/BookSession.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"

class BookEditDialog : public QDialog {
  Q_OBJECT
 public:
  QString stateCaption() const;
  QString positionText() const;
  QTableView* grid() const { return grid_; }

  virtual void Save() = 0;
  // Leaves an edit: the grid's row shown again as stored, browsing.
  void Cancel();

 protected:
  explicit BookEditDialog(QWidget* parent);

  // Fills the panel (and the position label) from the table's current row.
  virtual void showCurrent() = 0;
  // The table under the grid; null while the register has none.
  virtual xb::Table* gridTable() = 0;
  // Whether the panel is open for typing (Add or Change).
  virtual bool editing() const;

  // Enters `state`: its caption, the grid and commands off while editing,
  // the panel and save buttons on, the focus on the first edit or the grid.
  void look(books::BookState state);
  // Makes grid_ over model_; while browsing, the panel shows its current row.
  void makeGrid();
  void refreshGrid();
  // The grid and the panel show the table's current row again.
  void showTableRow();
  // As showTableRow, and the register browses.
  void browseTableRow();
  void positionOnGridRow();
  // A button of the command row, the key that stands for it while
  // browsing, and the command both run.
  struct CommandButton {
    int key;
    const char* caption;
    const char* hint;  // its tooltip
    std::function<void()> run;
  };
  // Lays the window out, top to bottom: the state caption, `headExtras` and
  // the position; gridSlot_ (stretching) with grid_ in it when there is
  // one; the panel; and the command row: `buttons` in order, each joining
  // commands_, then save and cancel, wired to Save and Cancel. No button
  // takes the focus.
  void layOut(std::initializer_list<QWidget*> headExtras,
              std::initializer_list<CommandButton> buttons);
  // The register's keys: while editing F12 saves and Esc cancels; while
  // browsing each command button's key runs its command. False for a key
  // that means nothing now.
  bool runCommandKey(int key);

  books::BookState state_ = books::BookState::Browse;
  uint32_t editing_ = 0;  // the row changed; 0 while adding
  HighlightModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* StaticTextHead;
  QLabel* StaticTextRec;
  std::vector<TxEdit*> edits_;  // in field (and Enter) order
  QWidget* panel_ = nullptr;
  QVBoxLayout* gridSlot_ = nullptr;
  std::vector<QPushButton*> commands_;  // off while editing
  std::vector<KeyAction> commandKeys_;  // the command buttons' keys
  QPushButton* BitBtnSaveOk = nullptr;
  QPushButton* BitBtnSaveCancel = nullptr;
  // Tints the edits for browsing (false) or typing (true); unset: no tint.
  std::function<void(TxEdit*, bool edit)> tint_;
};
