// TFormDM "D.M'출력": prints mailing labels and envelopes for the rows of a
// customer or partner-shop list in one of the 22 layouts. The list creates
// it for one use, sets the table and fields, shows it modally and frees it.
// The operator picks a layout, adjusts its margins, honorifics, options and
// line fonts, and prints the current row (F7), every row from the current
// one on (F8) or the selected rows (F9); each print closes the window.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "customers/labels/LabelFill.h"
#include "customers/labels/LabelLayouts.h"
#include "customers/labels/LabelPageSetup.h"

class AppContext;
class LabelPrinter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TFormPrtStat;
namespace xb {
class Table;
}

class TFormDM : public QDialog {
  Q_OBJECT
 public:
  // Reads the layouts and the last layout used from the program's LOG.
  explicit TFormDM(AppContext& context, QWidget* parent = nullptr);
  ~TFormDM() override;

  // Set by the opener before showing.
  xb::Table* LabelTable = nullptr;  // in the list's order and filter
  std::string SelectFilter;         // SLM99 = "<token>"
  LabelFields Fields;

  int paperNo() const { return paperNo_; }
  const PaperTable& papers() const { return papers_; }

  // The layout list's choice: stores the current layout, shows layout n.
  void ChooseLayout(int paperNo);
  // Opens the font dialog of line 0..3 (T1..T4) or 4..7 (F1..F4, only on
  // direct-print layouts).
  void EditLineFont(int line);
  void PrintCurrent();   // F7
  void PrintAll();       // F8
  void PrintSelected();  // F9

  // Stores the layout and saves the layouts and the layout number.
  void done(int result) override;

  QComboBox* ComboBoxSelPaper;
  QStackedWidget* PageControl;
  QLineEdit *xEditTopMargin, *xEditLeftMargin, *xEditCRowMargin, *xEditRowMargin, *xEditColMargin,
      *xEditNameColMargin, *xEditPostColMargin, *xEditPColMargin;
  QLineEdit *xEditToIS, *xEditFromIS;
  QCheckBox *CheckBoxSeqOK, *CheckBoxSendOK, *CheckBoxCompOK;
  QPushButton *BitBtnCurrent, *BitBtnAll, *BitBtnSelected, *BitBtnClose;

 private:
  PaperData& paper() { return papers_[paperNo_ - 1]; }
  void buildControls();
  QWidget* miniature(int paperNo);
  void showLayout(int paperNo);
  void storeLayout();
  // The margin and honorific edits with the layout field each shows.
  std::array<std::pair<QLineEdit*, std::string*>, 10> textEdits(PaperData& p) const;
  bool hasCurrentRow() const;
  // The page set-up; empty when cancelled. Reads the sender lines either way.
  std::optional<LabelPageSetup> pageSetUp();
  // Starts the document on the chosen printer, runs `body` and ends it;
  // tells the operator when there is no usable printer or the job fails.
  void print(const LabelPageSetup& setup,
             const std::function<void(LabelPrinter&, TFormPrtStat&)>& body);
  void printRows(LabelPrinter& printer, TFormPrtStat& progress);

  AppContext& context_;
  PaperTable papers_;
  int paperNo_ = 1;
  SenderLines sender_;
};
