// TFormDRDaySeek, the reception search "빠른검색": one of six items, a text
// and a period filter the desk's second reception cursor; one match is
// chosen at once, several are chosen in the grid. The opener reads
// FoundRecNo after an accepted dialog. The cursor's filter is removed
// whenever the dialog closes; the item chosen is kept in SLFOUND.INI.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class AppContext;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TableModel;
struct ReceptionQuery;

namespace xb {
class Table;
}

class TFormDRDaySeek : public QDialog {
  Q_OBJECT
 public:
  // `receptions` (the desk's DRD_Seek cursor) and `context` outlive the
  // dialog. The period defaults to the month of the context's clock so far.
  TFormDRDaySeek(xb::Table& receptions, const AppContext& context, QWidget* parent = nullptr);
  ~TFormDRDaySeek() override;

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
  ReceptionQuery query() const;
  void setGridShown(bool shown);

  xb::Table& drd_;
  const AppContext& context_;
  TableModel* model_;
  QButtonGroup* items_;
  QLineEdit* text_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLabel* result_;
  QTableView* grid_;
  QPushButton* ok_;
};
