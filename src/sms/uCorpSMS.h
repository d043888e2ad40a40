// TFormCorpSMS, "업소(업체)자료 문자메세지(SMS)": the operator marks partner
// shops with Enter (a token of four digits; older marks lapse) and F9 hands
// the marked shops, or every shop when none is marked, to the sender the
// office chose, addressed to each representative. F12 draws a new token.
// The register print (F7) and the multi-condition selection (F11) wait for
// the shop register's scope dialog and print; their keys stay disabled.
// Opens SLC itself and closes it with the window.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "common/SmsSenderLink.h"

class AppContext;
class QLabel;
class QTableView;
class TableModel;

namespace xb {
class Table;
}

class TFormCorpSMS : public QDialog {
  Q_OBJECT
 public:
  // `sender` asks for the text messages; unset, F9 is disabled.
  TFormCorpSMS(AppContext& context, SmsSenderLink sender, QWidget* parent = nullptr);
  ~TFormCorpSMS() override;

  QTableView* grid() const { return grid_; }
  QLabel* counterLabel() const { return counter_; }
  const std::string& token() const { return token_; }
  xb::Table& shops() { return *slc_; }

 public slots:
  void MarkCurrent();  // Enter
  void SendClick();    // F9
  void ClearClick();   // F12
  void SeekClick();    // F5
  void SortClick();    // F6

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void drawToken();
  void refresh(uint32_t recNo);
  void showCounter();
  uint32_t currentRecNo() const;

  AppContext& context_;
  SmsSenderLink sender_;
  std::unique_ptr<xb::Table> slc_;
  std::string token_;
  TableModel* model_ = nullptr;
  QTableView* grid_;
  QLabel* counter_;
};
