// The range dialogs of the book prints, used through TxSLScope:
//   TxSLScope93 "금전관리 범위설정": From and To (pre-filled by the caller)
//     and a summary of the cash list SLB021;
//   TxSLScope91 "예금관리 범위설정": a day, a month or a period, and a
//     summary of the deposit list SLB022;
//   TxSLScope92 "범위설정": a day, a month or a period only;
//   TxSLScope02 "범위설정": a day, a month or a period, and a company
//     (the issued tax invoices).
// The dialogs check nothing: whatever the edits hold is returned.
#pragma once

#include <QDialog>

#include "books/books/BookFilters.h"
#include "common/WindowForwards.h"

enum class ScopeForm { Scope93, Scope91, Scope92, Scope02 };

class TFormSLScope : public QDialog {
  Q_OBJECT
 public:
  // `range` gives Scope93 its From and To; the others start from today.
  // `context` outlives the dialog.
  TFormSLScope(AppContext& context, ScopeForm form, const books::PrintRange& range,
               QWidget* parent = nullptr);

  // What the edits hold now (CP949).
  books::PrintRange range() const;
  // Selects kind 1..3 (all but Scope93) and focuses its first edit.
  void ChooseKind(int kind);
  // The summary label and Enter in the blank summary: the code-list picker.
  void PickSummary();

 private:
  bool handleKey(QObject* target, int key);
  int kind() const;

  AppContext& context_;
  ScopeForm form_;
  QButtonGroup* kinds_ = nullptr;
  TxEdit *EditDay = nullptr, *EditMonth = nullptr, *EditFrom, *EditTo, *EditSummary = nullptr,
         *EditCorp = nullptr;
  QWidget* ok_;
};

// The wrapper the windows call: Execute shows the dialog modally and on OK
// copies its answer into Range and answers true; false on cancel.
class TxSLScope {
 public:
  TxSLScope(AppContext& context, ScopeForm form) : context_(context), form_(form) {}
  books::PrintRange Range;  // in: From and To for Scope93; out on OK
  bool Execute(QWidget* owner);

 private:
  AppContext& context_;
  ScopeForm form_;
};
