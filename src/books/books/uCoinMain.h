// TFormCoinMain, the cash book "금전관리": the office's cash receipts and
// payments, one table COIN\DB<yyyymm>.DBF per month with a running balance
// that starts from 0 each month and is rebuilt after every save and delete
// (F7 rebuilds it on demand). Each showing goes to the month of the clock;
// the month buttons and the calendar move it. F8 prints a period across
// months (TSLPrt91), F9 the month's totals by summary (TSLPrt92).
#pragma once

#include "books/books/BookWindow.h"
#include "books/books/CashMonth.h"

class QLabel;

class TFormCoinMain : public BookWindow {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormCoinMain(AppContext& context, QWidget* parent = nullptr);

  // ShowCashMonth: opens `month` (made from the template when absent) on
  // its last row in day order.
  void ShowCashMonth(books::CashMonth month);
  void PriorMonth();    // "이전달"
  void NextMonth();     // "다음달"
  void CurrentMonth();  // "금월": the clock's month
  void PickMonth();     // "달력보기"
  // F7: every balance of the month.
  void RecomputeAll();

  const books::CashMonth& cashMonth() const { return month_; }
  // The kind box: "수입" or "지출" (UTF-8), empty for a new row.
  QString kind() const;

 protected:
  xb::Status openBook() override;
  void fillDefaults() override;
  void fillFromRow() override;
  void clearPanel() override;
  std::optional<QString> fitDates(books::BookEntry* e, std::string* badField) const override;
  books::BalanceRule balanceRule() const override { return books::BalanceRule::Cash; }
  void runOwnCommand(books::BookCommand command) override;
  void summaryPicked(const std::string& kind, bool byEnter) override;

 private:
  books::CashMonth clockMonth() const;
  void PeriodPrint();
  void SummaryPrint();

  books::CashMonth month_;
  QLabel *LabelYear, *LabelMonth;
  TxEdit* xEditGubun;
};
