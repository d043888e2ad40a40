// TFormDRGuestSeek, the quick search "빠른검색": finds one customer by name,
// vehicle, telephone digits, position notes, address, member or customer
// number on its own cursor of DRM and hands back the chosen row. What it
// searches for lives in CustomerSearch.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/table/Table.h"

class AppContext;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;
class RecordListModel;
class TableModel;
class TxEdit;

class TFormDRGuestSeek : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDRGuestSeek(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRGuestSeek() override;

  // Results after OK: the chosen row, its trimmed name and its number as
  // stored (width 10).
  uint32_t SelectedRecNo = 0;
  std::string SelectedName;
  std::string SelectedNumber;

  // Enter in the search text: runs the chosen item and reports in the
  // result label; one hit closes with OK, several are listed.
  void RunQuickSearch();
  void SetItem(int item);
  void SetSearchText(const std::string& text);
  QString resultText() const;
  int hitRows() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Takes row `recNo` (the one row found, or the grid's current row) and
  // closes with OK; without a row nothing happens.
  void takeRow(uint32_t recNo);
  void takeCurrent();
  void showList(bool on);
  int item() const;

  AppContext& context_;
  xb::Table drm_;
  TxEdit* EditData;
  QButtonGroup* RadioGroupField;
  QLabel* LabelRet;
  QTableView* DBGrid1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  TableModel* filtered_;
  RecordListModel* listed_;
};
