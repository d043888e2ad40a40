// TFormDRDriver "드라이버 자료관리": the driver register. Browse the
// drivers of DRN.DBF in one of three orders, add (F2), change (F3), delete
// (F4), find (F5), order (F6), print the list (F7), text one driver (F9)
// and open his trip history (F11); F12 saves an edit, Esc leaves it or
// closes the window. What a save decides lives in DriverRegister.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/SmsSenderLink.h"
#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TxEdit;
struct DriverFields;

// What the register reaches outside the dispatch module.
struct DriverRegisterLinks {
  // F9's sender; unset: F9 sends nothing (its button is off).
  SmsSenderLink sender;
  // The administrator password the history's delete asks; unset: refused.
  std::function<bool()> adminCheck;
};

class TFormDRDriver : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRDriver(AppContext& context, DriverRegisterLinks links = {},
                         QWidget* parent = nullptr);
  ~TFormDRDriver() override;

  enum class Mode { Browse, New, Change };
  Mode mode() const { return mode_; }

  // The commands of the keys (each does nothing in the wrong state).
  void NewDriver();     // F2
  void ChangeDriver();  // F3
  void DeleteDriver();  // F4
  void FindDriver();    // F5
  void SortDrivers();   // F6
  void PrintDrivers();  // F7
  void SendMessage();   // F9
  void ShowHistory();   // F11
  void SaveDriver();    // F12
  void CancelEdit();    // Esc in an edit state
  // Enter in the address (false) or postcode (true) edit.
  void LookUpPostcode(bool byZip);

  // For tests: an edit by its field name ("DRN01"), the memo, the labels.
  TxEdit* edit(const std::string& field) const;
  QPlainTextEdit* memo() const { return memo_; }
  QString headText() const;
  QString positionText() const;
  QTableView* grid() const { return grid_; }
  // Moves to record `recNo` and shows it.
  void goToRecord(uint32_t recNo);
  uint32_t currentRecord();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void setMode(Mode mode);
  void showDriver();
  void putFields(const DriverFields& f);
  DriverFields takeFields() const;
  void refreshList(uint32_t recNo);
  void syncFromGrid();
  void markOrderColumn();
  bool onKey(QObject* target, QKeyEvent* key);

  AppContext& context_;
  DriverRegisterLinks links_;
  xb::Table drn_;
  std::unique_ptr<HighlightModel> model_;
  QTableView* grid_;
  QLabel* head_;
  QLabel* position_;
  QWidget* panel_;
  std::map<std::string, TxEdit*> edits_;
  QPlainTextEdit* memo_;
  std::map<int, QPushButton*> commands_;
  QPushButton* save_;
  QPushButton* cancel_;
  Mode mode_ = Mode::Browse;
  bool shown_ = false;
};
