// TFormMasterData, the three master registers of the books: "은행자료"
// (SLG), "대출자료" (SLL) and "카드자료" (SLD). Modal, opened from the menu
// for one use: a grid by name, the entry panel of the master's fields, and
// add (F2), change (F3), delete (F4, after the confirmation) and save (F12);
// Esc cancels an edit or closes the window. Rows are written by
// MasterEntry; a refused write is told and the edit stays as typed.
#pragma once

#include <vector>

#include "books/BookEditDialog.h"
#include "books/books/BookWindow.h"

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

class TFormMasterData : public BookEditDialog {
  Q_OBJECT
 public:
  // `context` outlives the window.
  TFormMasterData(AppContext& context, MasterDataForm form, QWidget* parent = nullptr);
  ~TFormMasterData() override;

  void Add();
  void Change();
  void Delete();
  void Save() override;

  TxEdit* edit(const char* field) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool handleKey(QObject* target, int key);
  void showCurrent() override;
  xb::Table* gridTable() override { return &master_; }
  // Every state but browsing, the delete question's too, keeps the grid off.
  bool editing() const override;

  AppContext& context_;
  MasterDataForm form_;
  xb::Table master_;
};
