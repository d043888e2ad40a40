// The ground of the customer register windows (the register and the
// registrations list): a grid over their own DRM cursor with its
// statistics cursor, the range label, the position label, the quick search,
// the order, and the registration-date range. Each window adds its columns,
// buttons and keys.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/TableModel.h"
#include "customers/RegisterView.h"
#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

class RegisterWindow : public QDialog {
  Q_OBJECT
 public:
  void SearchCustomer();  // F5: the quick search, then the grid on its row
  void SortCustomers();   // F6: the order dialog, then colours and position
  void SetRange();        // the range dialog, then ApplyRange
  // Narrows the grid to the registration dates of `kind` (the typed values
  // quoted); a filter the engine refuses is told and the grid stays. Ends
  // on the last row.
  void ApplyRange(RangeKind kind, const std::string& from, const std::string& to);
  void ClearRange();  // F12

  uint32_t currentRecNo() const;  // 0 for none
  void selectRecNo(uint32_t recNo);
  QString positionText() const;
  QString rangeText() const;  // the range label as shown
  int highlightedColumn() const;
  int rowCount() const;

 protected:
  // Opens DRM and DRS of the context's data folder, both ordered by SLM05;
  // a table that does not open is told when the window is shown, and the
  // window closes.
  RegisterWindow(AppContext& context, const char* positionKey, const QString& heading,
                 QWidget* parent);

  // Builds the grid; `orderColumns` names the columns of orders whose name
  // is no column's field (DRM03 -> the trip count).
  void setColumns(std::vector<TableColumn> columns, std::map<std::string, int> orderColumns = {});
  QPushButton* addButton(const char* text, const char* name, const char* hint,
                         std::function<void()> run);
  // The window's keys on release; false for a key it does not use.
  virtual bool runKey(int key) = 0;

  // Re-reads the grid, recolours and goes to `recNo` (the last row when 0
  // or gone), refreshing the position label.
  void refresh(uint32_t recNo);
  void drawPosition();
  // The trimmed range label, for the titles of prints.
  QString trimmedRangeLabel() const;
  // The filter the grid shows without a selection: the range's, or none.
  const std::string& rangeFilter() const { return scopeFilter_; }

  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& context_;
  xb::Table drm_;
  xb::Table drs_;
  xb::Status opened_;
  int scopeCount_ = 0;
  int totalCount_ = 0;
  QTableView* grid_ = nullptr;

 private:
  const char* positionKey_;
  std::string scopeFilter_;
  QString rangeText_;
  std::vector<TableColumn> columns_;
  std::map<std::string, int> orderColumns_;
  HighlightModel* model_ = nullptr;
  QLabel* LabelTitle;
  QLabel* StaticTextRec;
  QHBoxLayout* buttons_;
};
