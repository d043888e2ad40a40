// The ground of the partner-shop register and the partner-shop label list:
// a grid over their own SLC cursor with the selection column, the current
// order's column in yellow and the position label; the selection token
// with Enter, the delete without a change-log row, the quick search, the
// order, the condition selection and the register print. Each window adds
// its columns, buttons and keys.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/grids/TableModel.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

class ShopListWindow : public QDialog {
  Q_OBJECT
 public:
  void DeleteShop();          // F4: confirmation, then the row alone
  void SearchShop();          // F5
  void SortShops();           // F6
  void SelectByConditions();  // F11: TFormCorpScope, a fresh token for every passing shop
  void PrintRegister();       // the register of the selected shops, else of all
  void ChooseRegisterForm();  // TFormCorpRepForm

  xb::Table& shops() { return slc_; }
  const std::string& token() const { return token_; }
  uint32_t currentRecNo() const;  // 0 for none
  void selectRecNo(uint32_t recNo);
  QString positionText() const;
  int highlightedColumn() const;
  int rowCount() const;
  QTableView* grid() const { return grid_; }

 protected:
  // Opens SLC of the context's data folder (a failure is told when the
  // window is shown, and it closes) and draws the token.
  ShopListWindow(AppContext& context, const char* positionKey, const QString& heading,
                 QWidget* parent);

  // The grid's columns: "선택", then `leading`, then the shop fields.
  void setColumns(std::vector<TableColumn> leading);
  // A command: its key (0: a button only), its button's text and its run.
  struct Command {
    int key;
    QString caption;
    std::function<void()> run;
  };
  // The window's buttons, in order, and the keys that run them.
  void setCommands(std::vector<Command> commands);
  // Enter in the grid.
  virtual xb::Status toggle() = 0;

  // Runs `body` with the table filtered on the selected shops. With none
  // selected: `emptyMessage` is told and nothing runs, or, when it is
  // empty, `body` runs on every shop. The filter is cleared and the row
  // taken up again afterwards.
  void withSelection(const QString& emptyMessage, const std::function<void()>& body);
  // Re-reads the grid, recolours and goes to `recNo` (the last row when 0
  // or gone), refreshing the position label.
  void refresh(uint32_t recNo);
  // The cursor goes to the grid's current row; the label follows.
  void followGrid();
  bool onRow() const;

  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& context_;
  xb::Table slc_;
  xb::Status opened_;
  std::string token_;

 private:
  const char* positionKey_;
  std::vector<TableColumn> columns_;
  HighlightModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* StaticTextRec;
  QHBoxLayout* buttons_;
  std::vector<Command> commands_;
};
