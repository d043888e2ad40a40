// TFormDRDay, the reception desk "운행일보 접수처리" (one class in two files:
// uDRDay.cpp holds the lists, counts and commands, uDRDayEntry.cpp the entry
// panel): the day's receptions
// in four lists with the day's counts, the entry panel in which a
// reception is typed and saved, and the keys and buttons that hand the
// current reception to the other reception windows. It lives as long as
// the program (closing only hides it); its 2-second clock keeps the
// operating date on the system date from its creation on. What it decides
// lives in DeskSession and ReceptionEntryModel; this class is the edge
// where their texts become widgets and their refusals message boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TableHolder.h"
#include "dispatch/desk/DeskLists.h"
#include "platform/table/Status.h"

class AppContext;
class DeskClock;
class DeskEntryPanel;
class DeskListModel;
class DeskSession;
class QLabel;
class QPushButton;
class QTableView;
class TableModel;

// A command of a later window on the desk's current reception: it opens
// its window over `owner` and works on the session's tables and settings,
// with tables().drd on the current reception (at its end when there is
// none); the desk shows its list and counts again afterwards.
using DeskCommand = std::function<void(QWidget* owner, DeskSession& session)>;

// What the desk starts outside itself. A button or key whose link is unset
// stays disabled.
struct DeskLinks {
  // The office's registered name the list captions end with; empty for none.
  QString officeName;
  // The user password of the settings button (granted: true). Unset: no
  // password is asked.
  std::function<bool()> checkPassword;
  // The customer card, on the current reception's customer (may be blank).
  std::function<void(const std::string& customerNo)> showCustomer;
  // The shop card, on the current reception's shop (may be blank).
  std::function<void(const std::string& shopNo)> showShop;
  DeskCommand assignDriver;     // F5, double-click
  DeskCommand deposits;         // F7
  DeskCommand orderByMessage;   // F8
  DeskCommand closeCurrent;     // "현재자료마감"
  DeskCommand closeAll;         // "일괄자료마감"
  DeskCommand archive;          // closed-trip archive
  DeskCommand report81;         // "운행자료 관리 "
  DeskCommand shopSalesRecalc;  // Alt+F12, in any mode
};

class TFormDRDay : public QWidget, public TableHolder {
  Q_OBJECT
 public:
  // Switches the caller-ID popup on and starts the clock. The tables open
  // when the window is shown. `context` outlives the window.
  explicit TFormDRDay(AppContext& context, DeskLinks links = {}, QWidget* parent = nullptr);
  ~TFormDRDay() override;

  // --- Entry points of the caller-ID log (the desk shows itself) ---------
  void StartKnownCallerReception(const std::string& number, const std::string& table,
                                 const std::string& callerNo);
  void StartUnknownCallerReception(const std::string& callerNo, const std::string& name,
                                   const std::string& category, const std::string& address);
  // `cancelled` the reception's DRD20; `recNo` its record, -1 for none.
  void GotoReception(const std::string& cancelled, int64_t recNo);
  // The entry panel is closed.
  bool idle() const;

  // --- The desk's commands (keys, buttons, menu) --------------------------
  void NewReception();                 // Space
  void ChangeReception();              // F2
  void CancelOrRestore();              // F3
  void SearchReceptions();             // F4
  void SortReceptions();               // F6
  void ToggleMark(const char* field);  // F9 "DRD32", F10 "DRD34"
  void ShowList(DeskList list);
  void Recount();
  void OpenSettings();
  // The entry panel's save (F12), continue (F2 in a new reception) and
  // cancel (Esc).
  void SaveEntry();
  void ContinueEntry();
  void CancelEntry();

  // TableHolder.
  void releaseTables() override;
  void reopenTables() override;

  // For the opener and tests.
  DeskSession& session() { return *session_; }
  DeskEntryPanel* panel() const { return panel_; }
  QTableView* grid() const { return grid_; }
  // The caller's closed trips under the panel (hidden unless shown).
  QTableView* historyGrid() const { return historyGrid_; }
  QPushButton* countLabel(DeskList list) const { return counts_[int(list)]; }
  // The information lines of the right-click menu for the current row.
  QStringList menuInfoLines();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The clock stands still and the caller-ID log stays back while one of
  // the desk's dialogs is open; the popup comes back only with the panel
  // closed.
  class Pause {
   public:
    explicit Pause(TFormDRDay& desk);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    TFormDRDay& desk_;
    bool running_;
  };
  int pauses_ = 0;  // commands and dialogs running now (Pause objects alive)
  // Tells a failure in a message box; true when there was one.
  static bool told(const xb::Status& s);
  std::string nowHHMM() const;
  void buildWidgets();
  QPushButton* addButton(const char* caption, const char* hint, std::function<void()> run,
                         bool available = true);
  bool handleKey(QObject* target, int key, Qt::KeyboardModifiers modifiers);
  void openSession();
  void showDate(const QString& time, const QString& date);
  void applyFonts();
  void showCounts();
  // The caption and the red count label of the list shown.
  void markShownList();
  // After a write: the counts read again, the list on the cursor's row.
  void showChanges();
  // Field `field` of the current reception as stored; empty for none.
  std::string currentField(const char* field);
  void bringForward();
  void refreshList();
  // Puts the list cursor on the grid's current row (the last when none).
  void takeGridRow();
  // When idle with the day open: the list cursor on the grid's row and true;
  // with no reception there, `nothingMessage` told and false.
  bool standOnGridRow(const char* nothingMessage);
  void runCommand(const DeskCommand& command);
  // Opens the panel when `open` (the model's opening) succeeds.
  bool startEntry(const std::function<bool()>& open);
  void showHistory(const std::string& customerNo, const std::string& phone);
  void hideHistory();
  void pasteFromHistory();
  void EnterEditMode();
  void LeaveEditMode();
  void showContextMenu(const QPoint& pos);

  AppContext& context_;
  DeskLinks links_;
  std::unique_ptr<DeskSession> session_;
  DeskClock* clock_;
  DeskListModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  DeskEntryPanel* panel_ = nullptr;
  QWidget* historyBox_ = nullptr;
  TableModel* historyModel_ = nullptr;
  QTableView* historyGrid_ = nullptr;
  QLabel *year_ = nullptr, *month_ = nullptr, *day_ = nullptr, *weekday_ = nullptr;
  QLabel* time_ = nullptr;
  QPushButton* counts_[4] = {};                         // by DeskList
  std::vector<std::pair<QPushButton*, bool>> buttons_;  // with whether its command exists
};
