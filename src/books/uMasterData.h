// TFormMasterData, the three master registers of the books: "은행자료"
// (SLG), "대출자료" (SLL) and "카드자료" (SLD). Modal, opened from the menu
// for one use: a grid by name, the entry panel of the master's fields, and
// add (F2), change (F3), delete (F4, after the confirmation) and save (F12);
// Esc cancels an edit or closes the window. Rows are written by
// MasterEntry; a refused write is told and the edit stays as typed.
#pragma once

#include <QDialog>
#include <vector>

#include "books/BookWindow.h"

class HighlightModel;
class QLabel;
class QPushButton;
class QTableView;

// One edit of a master's panel, in field (and Enter) order.
struct MasterField {
  const char* field;
  const char* label;
  const char* format;  // TxEdit format ("" plain)
  int maxLength;
  bool calendar = false;     // a starred date label
  bool trimmedCopy = false;  // copied into the panel trimmed
};

struct MasterDataForm {
  const char* objectName;
  const char* title;
  const char* group;  // the panel's caption
  const char* positionKey;
  int top, left;
  BookTableOpen open;
  std::vector<MasterField> fields;
  std::vector<TableColumn> columns;
  const char* addHint;
  const char* changeHint;
  const char* deleteHint;
};

MasterDataForm bankDataForm();
MasterDataForm lentDataForm();
MasterDataForm cardDataForm();

class TFormMasterData : public QDialog {
  Q_OBJECT
 public:
  // `context` outlives the window.
  TFormMasterData(AppContext& context, MasterDataForm form, QWidget* parent = nullptr);
  ~TFormMasterData() override;

  void Add();
  void Change();
  void Delete();
  void Save();
  void Cancel();

  QString stateCaption() const;
  TxEdit* edit(const char* field) const;
  QTableView* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool handleKey(QObject* target, int key);
  void showRow();
  void refreshGrid();
  void positionOnGridRow();
  void look(books::BookState state);
  bool editing() const;

  AppContext& context_;
  MasterDataForm form_;
  xb::Table master_;
  books::BookState state_ = books::BookState::Browse;
  uint32_t editing_ = 0;
  HighlightModel* model_;
  QTableView* grid_;
  QLabel *StaticTextHead, *StaticTextRec;
  std::vector<TxEdit*> edits_;
  QWidget* panel_;
  std::vector<QPushButton*> commands_;
  QPushButton *BitBtnSaveOk, *BitBtnSaveCancel;
};
