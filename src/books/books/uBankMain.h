// TFormBankMain, the deposit book "예금관리": deposits and withdrawals of the
// office's bank accounts in SLBANK with running balances per bank or across
// banks (SLBANK.INI, read at each showing and after the settings dialog),
// rebuilt after every save and delete when BANKAUTO says so and by the
// recompute button always. Limited to one bank of SLG by F10; prints by F8
// (TSLPrt93) and F9 (TSLPrt94). Opens on its last row.
#pragma once

#include "books/books/BookWindow.h"
#include "books/masters/DepositSettings.h"

class TFormBankMain : public BookWindow {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormBankMain(AppContext& context, QWidget* parent = nullptr);

  // The recompute button (no key): every balance of the current mode,
  // whatever BANKAUTO says.
  void Recompute();
  // F12 while browsing: the settings dialog, then the settings reread.
  void Settings();

  const books::DepositSettings& settings() const { return settings_; }

 protected:
  xb::Status openBook() override;
  books::BalanceRule balanceRule() const override { return books::saveRule(settings_); }
  bool enterOpensMasterPicker() const override { return settings_.perBank; }
  void runOwnCommand(books::BookCommand command) override;

 private:
  books::DepositSettings settings_;
};
