// TFormCorpSeek, the partner-shop quick search "빠른검색": finds one shop by
// name, person, telephone, last four digits, address or number on its own
// cursor of SLC and hands back the chosen row, which the opener applies to
// its own cursor. What it searches for lives in ShopSearch.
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

class TFormCorpSeek : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCorpSeek(AppContext& context, QWidget* parent = nullptr);
  ~TFormCorpSeek() override;

  // In, before showing: 0, the only mode in use; a first search text (CP949),
  // searched at once when not blank.
  int FilterMode = 0;
  std::string SeekText;
  // Out, after OK: the chosen row, its SLM05 as stored and its SLM01.
  uint32_t ResultRecNo = 0;
  std::string ResultNumber;
  std::string ResultName;

  // Enter in the search text: runs the chosen item and reports in the
  // result label; one hit closes with OK, several are listed.
  void RunShopSearch();
  void SetItem(int item);  // 0..2
  void SetSearchText(const std::string& text);
  QString resultText() const;
  int hitRows() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takeRow(uint32_t recNo);
  void takeCurrent();
  void showList(bool on);
  int item() const;

  AppContext& context_;
  xb::Table slc_;
  TxEdit* EditData;
  QButtonGroup* RadioGroupField;
  QLabel* LabelRet;
  QTableView* DBGrid1;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  TableModel* hits_;
};
