// The ground of the customer list windows (the registers over DRM, the
// dormant and top lists over DRS): a heading with the range label and the
// position label, a whole-row grid over one cursor of the window, a row of
// buttons, the function keys read on release, and the window's position.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/grids/TableModel.h"
#include "platform/table/Table.h"

class HighlightModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

class ListWindow : public QDialog {
  Q_OBJECT
 public:
  uint32_t currentRecNo() const;  // 0 for none
  void selectRecNo(uint32_t recNo);
  QString positionText() const;
  QString rangeText() const;  // the range label as shown
  int rowCount() const;
  int highlightedColumn() const;

 protected:
  ListWindow(const char* positionKey, const QString& heading, QWidget* parent);

  // Builds the grid over `shown` (open, outliving the window): the column
  // whose field names the active order is drawn yellow, or the one
  // `orderColumns` gives for an order that is no column's field.
  void setGrid(xb::Table& shown, std::vector<TableColumn> columns,
               std::map<std::string, int> orderColumns = {});
  QPushButton* addButton(const char* text, const char* name, const char* hint,
                         std::function<void()> run);
  // The window's keys on release; false for a key it does not use.
  virtual bool runKey(int key) = 0;
  // The total the position label shows without a range.
  virtual int positionTotal() const = 0;

  // Shows the rows largest first by the amounts of `column`, or in the
  // cursor's order again for -1. Sorting reads every row shown: for short
  // lists only.
  void sortByAmount(int column);

  // Runs `work` with the grid's painting off: a painting grid reads rows
  // and so moves the cursor that a print or a selection is walking.
  void withGridFrozen(const std::function<void()>& work);

  // " ( text )", or the prompt for an empty text.
  void setRangeLabel(const QString& text);
  // For a window without a range key: no range label, as no prompt to set one.
  void withoutRange();
  QString trimmedRangeLabel() const;
  // Shows progress in the position label at once.
  void showProgress(const QString& text);
  // Re-reads the grid, recolours and goes to `recNo`, or when it is 0 or not
  // shown to the last row (`lastRow`) or the first; redraws the position.
  void refresh(uint32_t recNo, bool lastRow);
  void drawPosition();

  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  xb::Status opened_;   // a failure is told when the window is shown, which closes
  int scopeCount_ = 0;  // rows of the range; 0 without one
  bool startAtLast_ = true;
  QTableView* grid_ = nullptr;

 private:
  xb::Table* shown_ = nullptr;
  const char* positionKey_;
  std::vector<TableColumn> columns_;
  std::map<std::string, int> orderColumns_;
  int viewRow(int modelRow) const;
  int modelRow(int viewRow) const;

  HighlightModel* model_ = nullptr;
  class QSortFilterProxyModel* sorted_ = nullptr;
  QLabel* LabelTitle;
  QLabel* StaticTextRec;
  QHBoxLayout* buttons_;
  class QVBoxLayout* layout_;
};
