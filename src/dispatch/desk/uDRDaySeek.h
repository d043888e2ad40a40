// TFormDRDaySeek, the reception search "빠른검색": one of six items, a text
// and a period filter the desk's second reception cursor; one match is
// chosen at once, several are chosen in the grid. The opener reads
// FoundRecNo after an accepted dialog. The cursor's filter is removed
// whenever the dialog closes; the item chosen is kept in SLFOUND.INI.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/grids/TableModel.h"
#include "customers/PlacedDialog.h"

class AppContext;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// What one search dialog of the family looks for: the desk's receptions or
// the archive's closed trips.
struct SearchDialogSpec {
  const char* windowName;  // position and SLFOUND.INI key
  QString itemHint;        // the item box's hint
  std::vector<QString> items;
  std::vector<TableColumn> columns;
  // The filter for item (0-based), typed text, from and to (CP949);
  // nullopt for a blank text.
  std::function<std::optional<std::string>(int item, const std::string& text,
                                           const std::string& from, const std::string& to)>
      filter;
};

namespace xb {
class Table;
}

class TFormDRDaySeek : public PlacedDialog {
  Q_OBJECT
 public:
  // `receptions` (the desk's DRD_Seek cursor) and `context` outlive the
  // dialog. The period defaults to the month of the context's clock so far.
  TFormDRDaySeek(xb::Table& receptions, const AppContext& context, QWidget* parent = nullptr);
  // The same dialog searching `table` as `spec` says.
  TFormDRDaySeek(xb::Table& table, const AppContext& context, SearchDialogSpec spec,
                 QWidget* parent);

  QString InitialText;      // in: searched at once when shown; empty for none
  uint32_t FoundRecNo = 0;  // out: the chosen reception (accepted dialog)

  QButtonGroup* items() const { return items_; }
  QLineEdit* searchBox() const { return text_; }
  QLineEdit* fromDate() const { return from_; }
  QLineEdit* toDate() const { return to_; }
  QLabel* resultLabel() const { return result_; }
  QTableView* grid() const { return grid_; }
  QPushButton* okButton() const { return ok_; }

 public slots:
  void SearchReceptions();
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  std::optional<std::string> filter() const;
  void setGridShown(bool shown);
  // The search text focused and selected for typing again.
  void reopenText();

  xb::Table& drd_;
  const AppContext& context_;
  SearchDialogSpec spec_;
  TableModel* model_;
  QButtonGroup* items_;
  QLineEdit* text_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLabel* result_;
  QTableView* grid_;
  QPushButton* ok_;
};
