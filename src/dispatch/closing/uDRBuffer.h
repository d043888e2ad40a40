// TFormDRBuffer, the closed-trip archive " 운행마감자료": the closed trips in
// a read-only list, and from it un-close (F4), search (F5), order (F6),
// detail (F7), the trip's customer card (F8), delete (F9, administrator
// password) and the hidden erase by date range (Alt+F12, administrator
// password: it is a mass deletion) and the period report (F10,
// administrator password; off when no report is linked). What the commands change is decided in
// TripArchive.h; this window asks, runs and tells.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "customers/PlacedDialog.h"
#include "dispatch/closing/ShopLedgers.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QLabel;
class QPushButton;
class QTableView;

// What the archive asks of windows above it.
struct ArchiveLinks {
  std::function<bool()> adminPassword;  // CheckPassword in administrator mode
  std::function<void(const std::string& customerNo)> showCustomer;  // the card, on a number
  std::function<void(QWidget* owner)> periodReport;  // report 80, modal; empty: F10 stays off
};

class TFormDRBuffer : public PlacedDialog {
  Q_OBJECT
 public:
  // Opens the archive's tables of the context's data folder; a failure is
  // told when the window is shown, and the list stays empty.
  TFormDRBuffer(AppContext& context, ArchiveLinks links, QWidget* parent = nullptr);
  ~TFormDRBuffer() override;

  // The record of the list's current row; 0 when the list is empty.
  uint32_t currentRecNo() const;
  // Moves the list to record `recNo` when it is shown.
  void goToRecord(uint32_t recNo);

  QTableView* grid() const { return grid_; }
  QLabel* positionLabel() const { return position_; }
  HighlightModel* model() const { return model_; }
  xb::Table& closedTrips() { return t_.drh; }

 public slots:
  void SpeedButtonRetClick();   // F4 un-close
  void SpeedButtonSeekClick();  // F5
  void SpeedButtonSrtClick();   // F6
  void SpeedButtonViewClick();  // F7
  void SpeedButtonGoClick();    // F8
  void SpeedButtonDelClick();   // F9
  void SpeedButtonPrtClick();   // F10
  void ButtonEraseClick();      // Alt+F12

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString tripQuestion(const QString& ask, const QString& note);
  void refreshList(uint32_t keep);
  void ShowRecordPosition();
  void MarkIndexColumn();

  AppContext& context_;
  ArchiveLinks links_;
  ReceptionTables t_;
  ShopLedgers ledgers_;
  xb::Table seek_;  // the search dialog's own cursor
  xb::Status opened_;
  ReceptionSettings settings_;
  uint32_t count_ = 0;  // the record count of the position label
  HighlightModel* model_;
  QTableView* grid_;
  QLabel* position_;
  QPushButton* report_;
};

extern const char* const kNoTripToUncloseMessage;
extern const char* const kNoTripToDeleteMessage;
