// What the customer and shop text-message selections share: a grid over
// their table, the list token (older marks lapse), Enter marking the
// current row and moving on, F7 printing the register of the marked rows
// (of every row when none is marked), F12 drawing a new token, the record
// counter, and the command bar. Each selection adds its columns, tables,
// register print, multi-condition selection (F11) and sends.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/SmsSenderLink.h"
#include "common/grids/TableModel.h"

class AppContext;
class QHBoxLayout;
class QLabel;
class QTableView;

namespace xb {
class Table;
}

namespace sms {

class SelectionWindow : public QDialog {
  Q_OBJECT
 public:
  ~SelectionWindow() override;

  QTableView* grid() const { return grid_; }
  QLabel* counterLabel() const { return counter_; }
  const std::string& token() const { return token_; }
  xb::Table& table() { return *table_; }

 public slots:
  void MarkCurrent();  // Enter
  // F7: the register of the rows carrying the token, or of every row when
  // none does; a refused filter is told and nothing is printed. The view
  // comes back unfiltered on the row it stood on.
  void RegisterClick();
  void ClearClick();  // F12: a new token, the view unfiltered
  // F9: hands the selection to the sender link.
  virtual void SendClick() = 0;
  // F11: the selection's multi-condition dialog.
  virtual void ScopeClick() = 0;
  // F5: the quick search; a found row becomes the current one.
  virtual void SeekClick() = 0;
  // F6: the order dialog; the view comes back on the row it stood on.
  void SortClick();
  // The hidden button "BitBtnArreo" (no key): the messenger export window
  // TFormSMS over the marked rows that may receive (messengerFilter), or
  // over every row when none is marked. A refused filter is told and the
  // window is not opened.
  void ArreoClick();

 protected:
  // `table` is opened by the caller; the window owns it from now on.
  SelectionWindow(AppContext& context, SmsSenderLink sender, std::unique_ptr<xb::Table> table,
                  int tokenDigits, const char* positionKey, int top, int left, QWidget* parent);
  // Adds the send (F9), the multi-condition selection (F11, its hint
  // given) and the clear (F12) commands after the selection's own,
  // lays out the title, the commands, the counter and the grid over
  // `columns` (the first from markColumn()), and shows the last row.
  void build(const QString& title, const QStringList& notes, const QString& scopeHint,
             std::vector<TableColumn> columns);
  // A command button; F-keys reach the same slot through keyPressEvent.
  void addCommand(const QString& caption, const QString& hint, std::function<void()> run,
                  bool enabled);
  // The search (F5), order (F6) and register (F7, enabled by
  // `registerEnabled`) commands every selection starts its bar with.
  void addFindCommands(const QString& seekHint, const QString& registerHint, bool registerEnabled);
  // The "선택" column: shown when the row's SLM99 is the current token.
  TableColumn markColumn();

  void drawToken();
  void refresh(uint32_t recNo);
  void showCounter();
  uint32_t currentRecNo() const;

  // The marked rows the messenger export covers, and the name field it
  // writes (the telephone is SLM12 in both tables).
  virtual std::string messengerFilter() const = 0;
  virtual const char* nameField() const = 0;
  // The selection's own print of the table as RegisterClick filtered it.
  virtual void printRegister() = 0;
  // The order dialog over the table, shown modally.
  virtual void runSortDialog() = 0;
  // F8 of the selection; none by default.
  virtual void functionKey(int /*key*/) {}
  // The token, for a multi-condition selection that draws a new one.
  std::string* tokenSlot() { return &token_; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

  AppContext& context_;
  SmsSenderLink sender_;
  std::unique_ptr<xb::Table> table_;

 private:
  int tokenDigits_;
  const char* positionKey_;
  int defaultTop_, defaultLeft_;  // its place before it was ever moved
  std::string token_;
  TableModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* counter_;
  QHBoxLayout* bar_;
};

}  // namespace sms
