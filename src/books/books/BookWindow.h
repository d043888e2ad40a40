// BookWindow, the family the four book windows share: a grid of the book's
// rows, a command panel, the entry panel "거래정보" with the memo, the state
// caption and the position label "n / m". The states, keys, saves and
// deletes are BookSession's; this class turns them into widgets and its
// failures into message boxes (a failed save keeps the edit state and what
// was typed). Each book (uCoinMain, uBankMain, uLentMain, uCardMain) gives
// its BookForm and its own commands.
//
// The windows live as long as the program: closing hides the window, forgets
// the limit and closes its tables; each showing reopens them and goes to the
// book's opening row. They stay on top and see every key before their
// controls.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "books/books/BookFilters.h"
#include "books/books/BookSession.h"
#include "books/books/uBookFound.h"
#include "books/books/uBookSort.h"
#include "books/books/uSLScope.h"
#include "books/masters/uMasterSeek.h"
#include "common/TableHolder.h"
#include "common/WindowForwards.h"
#include "common/grids/TableModel.h"
#include "platform/table/Table.h"

// The aid a starred label (and Enter in its blank edit) opens.
enum class FieldAid { None, Calendar, CashDay, Summary, Master };

// One edit of the entry panel, in Enter order.
struct BookField {
  const char* field;  // SLB01 ..
  const char* label;
  const char* format;  // TxEdit format ("" plain)
  int maxLength;       // plain edits: CP949 bytes
  FieldAid aid = FieldAid::None;
  bool trimmed = false;  // shown trimmed when a row is copied in
};

// A button of the command panel: the command it runs, its caption and hint.
struct BookButton {
  books::BookCommand command;
  const char* caption;
  const char* hint;
};

// A table's open procedure (data/BookTables.h) on the data folder.
using BookTableOpen = std::function<xb::Status(xb::Table&, const std::filesystem::path&)>;

// The master the book is limited by and picks its SLB03 from.
struct BookMaster {
  BookTableOpen open;
  MasterSeekForm seek;
  const char* nameField;  // SLG01, SLL01, SLD01
};

struct BookForm {
  books::BookKind kind;
  const char* objectName;
  const char* title;
  const char* positionKey;
  int top, left;
  BookTableOpen open;  // the book's table; empty for the cash book's months
  std::vector<TableColumn> columns;
  std::vector<BookField> entry;
  std::vector<BookButton> buttons;  // between the family's order and close buttons
  BookFindForm find;
  BookSortForm sort;
  const char* summaryList;  // "SLB021", "SLB022" or ""
  std::optional<BookMaster> master;
};

class BookWindow : public QWidget, public TableHolder {
  Q_OBJECT
 public:
  ~BookWindow() override;

  // The family's commands, as the keys and buttons run them.
  void Add();
  void Change();
  void Delete();
  void Save();
  void Cancel();
  void Find();
  void Order();
  // The limit (F10/F11) and its clearing, in the books with a master.
  void Limit();
  void ClearLimit();
  // Runs what `command` does in this book.
  void run(books::BookCommand command);

  // The state caption, the position label and the limit as shown.
  QString stateCaption() const;
  QString positionText() const;
  const std::string& limit() const { return session_.limit(); }
  TxEdit* edit(const char* field) const;
  QTableView* grid() const { return grid_; }
  xb::Table& book() { return book_; }

  void releaseTables() override;
  void reopenTables() override;

 protected:
  // `context` outlives the window.
  BookWindow(AppContext& context, BookForm form, QWidget* parent);

  // Opens the book's table and master; the engine's error when it fails.
  virtual xb::Status openBook();
  // Where the cursor stands after opening: the last row unless overridden.
  virtual void goToOpeningRow();
  // New-row defaults (today's date, blanks, zeros), the row copied in, and
  // the empty panel shown when there is no row.
  virtual void fillDefaults();
  virtual void fillFromRow();
  virtual void clearPanel();
  // The entry as the panel holds it.
  virtual books::BookEntry entryFromPanel() const;
  // Trims and pads the dates and months of `e` as the book stores them
  // ("2024.5 .3 " -> "2024.05.03"); a field that holds no date of the
  // calendar gives the Korean refusal and its name in *badField.
  virtual std::optional<QString> fitDates(books::BookEntry* e, std::string* badField) const;
  // The balances a save or delete rebuilds.
  virtual books::BalanceRule balanceRule() const { return books::BalanceRule::None; }
  // The book's own commands (recompute, prints, settings).
  virtual void runOwnCommand(books::BookCommand) {}
  // Enter in a blank master edit opens the picker unless this says no.
  virtual bool enterOpensMasterPicker() const { return true; }
  // Called with the summary's kind (cash list only) after the summary
  // picker's OK; `byEnter` when Enter in the blank edit opened it.
  virtual void summaryPicked(const std::string& kind, bool byEnter);

  // Reopens the grid's picture and puts the grid on the cursor's row.
  void refreshGrid();
  // Puts the cursor on the grid's current row (eof without one).
  void positionOnGridRow();
  // Shows the cursor's row in the panel and the position label.
  void showEntry();
  // A list print: the range dialog `scope`, then `print` on the book
  // filtered by the range (with its summary when `withSummary`) and the
  // limit, in `order` when not 0; afterwards the limit's filter, the order
  // and the row are put back.
  using BookPrint = bool (*)(const std::filesystem::path&, xb::Table&, const std::string&);
  void runListPrint(ScopeForm scope, books::ListBook book, bool withSummary, int order,
                    BookPrint print);
  // Runs `print` on the book filtered by `filter` in `order` (0: as it
  // is), then puts back the limit's filter, the order and the row.
  void printFiltered(const std::string& filter, int order, const std::function<void()>& print);
  void paintOrderedColumn();
  // Places a widget of the book's own in the head row, or in the entry
  // panel after its edits.
  void addToHead(QWidget* widget);
  void addToEntry(const QString& label, QWidget* widget);
  void setEditText(const char* field, const std::string& cp949Text);
  std::string editText(const char* field) const;
  void pickDate(TxEdit* edit, bool dayOnly);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  AppContext& context_;
  BookForm form_;
  xb::Table book_;
  xb::Table master_;
  books::BookSession session_;
  QPlainTextEdit* Memo09;

 private:
  void buildWidgets();
  bool handleKey(QObject* target, int key);
  bool enterInField(QObject* target);
  void runAid(const BookField& field, TxEdit* edit, bool byEnter);
  void enterEditMode();
  void leaveEditMode();
  void setCaption();
  void closeTables();
  void openAndShow();

  HighlightModel* model_;
  QTableView* grid_;
  QLabel *StaticTextHead, *StaticTextRec;
  std::vector<TxEdit*> edits_;  // as form_.entry
  std::vector<std::pair<books::BookCommand, QPushButton*>> buttons_;
  QWidget* entryPanel_;
  class QGridLayout* entryFields_;
  class QHBoxLayout* head_;
  QPushButton *BitBtnSaveOk, *BitBtnSaveCancel;
  bool opened_ = false;
};
