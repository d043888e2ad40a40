// TFormDRDriverMenu "드라이버선택": the modal picker every window chooses a
// driver in. It lists DRN.DBF on its own cursor (by number or by name),
// searches on every key release (findDriver), shows each driver's trips and
// fares of the work day when given the opener's reception cursor, and
// keeps its own choices in DRSTAT.INI [DRIVER], written on every close.
// The out-fields are filled on every close; openers read them after OK.
#pragma once

#include <memory>
#include <string>

#include "customers/PlacedDialog.h"
#include "dispatch/reception/DriverAssignment.h"
#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTableView;
class TxEdit;

class TFormDRDriverMenu : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRDriverMenu(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRDriverMenu() override;

  // In, before showing. ReceptionTable (not owned, may be null): the
  // opener's DRD cursor; given, the list shows the day's trips and fares
  // (the cursor's order, scope and row are put back).
  xb::Table* ReceptionTable = nullptr;
  std::string WorkDate;     // "YYYY.MM.DD", also shown in the caption
  std::string MinutesText;  // the required minutes' first content
  std::string SearchText;   // the first search (the trip's driver), CP949

  // Out, filled when the window closes: DriverNumber (DRN01) and
  // DriverName (DRN03) as stored, DepositPercent (DRN40), Minutes, SendSms,
  // SmsPrefix (trimmed) and SendWithoutAsking (always false).
  PickedDriver Result;

  // The search of the search box's text, as on a key release in it.
  void FindDriver();
  void SetSearchText(const std::string& text);
  void SetByName(bool on);
  void SetAutoSms(bool on, const std::string& phrase);
  void SetMinutesText(const std::string& text);
  // For tests and the opener: the list and the current driver's number.
  QTableView* grid() const { return grid_; }
  std::string currentNumber();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void applyOrder();
  void selectCurrent();
  void rowChanged();
  bool onKey(QObject* target, QKeyEvent* key);

  AppContext& context_;
  xb::Table drn_;
  std::unique_ptr<HighlightModel> model_;
  QTableView* grid_;
  TxEdit* EditSearch;
  QComboBox* ComboMinutes;
  QButtonGroup* RadioMinutes;
  QCheckBox* CheckByName;
  QCheckBox* CheckAutoSms;
  TxEdit* EditPhrase;
  bool shown_ = false;
};
