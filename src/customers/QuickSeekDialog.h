// QuickSeekDialog, the "빠른검색" dialog the customer and shop cards share:
// a search text, numbered search items, a result label and a hit list over
// the dialog's own cursor. One hit closes with OK at once; several are
// listed and OK (Enter, F12, a double click) takes the list's row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class AppContext;
namespace data {
struct TableDef;
}
class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;
class TxEdit;

class QuickSeekDialog : public PlacedDialog {
  Q_OBJECT
 public:
  // What sets one quick search apart from the other.
  struct Kind {
    const char* objectName;
    std::span<const char* const> items;  // the item captions, UTF-8
    int altKeys;              // Alt+1..Alt+altKeys choose an item (the last one past the end)
    int typingHeight;         // the height while no list is shown
    const char* itemSetting;  // where the chosen item is remembered
    const char* positionKey;
    int defaultTop;
    int defaultLeft;
    xb::Status (*open)(xb::Table& table, const std::filesystem::path& folder);
    // The table when client/server mode serves it (it then opens through the
    // table server in server mode); null: always `open`.
    const data::TableDef& (*served)() = nullptr;
  };

  QuickSeekDialog(AppContext& context, const Kind& kind, QWidget* parent);
  ~QuickSeekDialog() override;

  // Enter in the search text: runs the chosen item and reports in the
  // result label; one hit closes with OK, several are listed.
  void RunQuickSearch();
  void SetItem(int item);
  void SetSearchText(const std::string& text);
  QString resultText() const;
  int hitRows() const;

 protected:
  // What one search found: a row to take at once (recNo), or a label and,
  // when `listed`, the hits the subclass has put into grid().
  struct Found {
    uint32_t recNo = 0;
    bool listed = false;
    QString label;
  };
  virtual xb::Status find(int item, const std::string& text, Found* found) = 0;
  // The record shown in row `row` of the grid's current model.
  virtual uint32_t listedRecNo(int row) const = 0;
  // Keeps the results of the row the cursor stands on, just before OK.
  virtual void keep(uint32_t recNo, const xb::Table& row) = 0;
  // A text searched at once when the dialog shows; blank: none.
  virtual std::string firstText() const { return {}; }
  // The filter the cursor carries when no search is on (also on closing).
  virtual std::string restingFilter() const { return {}; }

  xb::Table& cursor() { return table_; }
  const xb::Table& cursor() const { return table_; }
  QTableView* grid() const { return DBGrid1; }

  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The kind's table: through the table server when served in server mode.
  xb::Status openTable();
  // Takes row `recNo` (the one row found, or the grid's current row) and
  // closes with OK; without a row nothing happens.
  void takeRow(uint32_t recNo);
  void takeCurrent();
  void showList(bool on);
  void focusText();
  int item() const;

  AppContext& context_;
  const Kind& kind_;
  xb::Table table_;
  bool prepared_ = false;  // shown and set up since it was made or last closed
  TxEdit* EditData;
  QButtonGroup* RadioGroupField;
  QLabel* LabelRet;
  QTableView* DBGrid1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
};

// The quick searches that choose a customer (the card's and the statistics
// lists'): what they hand back after OK.
class CustomerQuickSeek : public QuickSeekDialog {
  Q_OBJECT
 public:
  // The chosen row, its trimmed name (SLM01) and its number as stored
  // (SLM05, width 10).
  uint32_t SelectedRecNo = 0;
  std::string SelectedName;
  std::string SelectedNumber;

 protected:
  using QuickSeekDialog::QuickSeekDialog;
  void keep(uint32_t recNo, const xb::Table& row) override;
};
