// TFormDRSSeek, "빠른검색" of the dormant and top-customer lists: finds a
// customer by name, vehicle, class or number on its own statistics cursor,
// only among the rows of the opener's list filter, and hands back the row.
// The search itself lives in StatsSearch.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/table/Table.h"

class AppContext;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;
class TableModel;
class TxEdit;

class TFormDRSSeek : public QDialog {
  Q_OBJECT
 public:
  // Opens its own DRS of the context's data folder (a failure is told when
  // searching) and selects the last choice used on this PC.
  explicit TFormDRSSeek(AppContext& context, QWidget* parent = nullptr);

  // In: the opener's list count (0: not filtered) and filter.
  int ScopeCount = 0;
  std::string ScopeFilter;
  // Out, after OK.
  uint32_t SelectedRecNo = 0;
  std::string SelectedName;  // trimmed
  std::string SelectedNumber;

  // Enter in the search text: one hit closes with OK; several are listed
  // and OK takes the grid's row.
  void RunQuickSearch();
  void SetItem(int item);  // 0..3
  void SetSearchText(const std::string& text);
  QString resultText() const;
  int hitRows() const;
  // The cursor, for tests: it carries the opener's filter after a search.
  const xb::Table& table() const { return drs_; }

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takeRow(uint32_t recNo);
  std::string baseFilter() const;

  AppContext& context_;
  xb::Table drs_;
  xb::Status opened_;
  TxEdit* EditData;
  QButtonGroup* RadioGroupField;
  QLabel* LabelRet;
  QTableView* DBGrid1;
  QPushButton* BitBtnOK;
  TableModel* model_;
};
