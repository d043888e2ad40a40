// TFormDRCIDLOG, the caller-ID log window: the day's calls with the newest
// at the bottom, the selected caller's card and number, and the commands
// that turn a call into a reception.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dispatch/callerid/CidLogRow.h"
#include "dispatch/callerid/xWebLets114.h"
#include "platform/table/Table.h"

class AppContext;
class CidLogModel;
class QCheckBox;
class QLCDNumber;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// What the window starts in other windows. Each opens its window itself;
// a command whose link is unset stays disabled. Texts are CP949.
struct CidLogLinks {
  // The reception desk's entry panel is idle (not entering or changing).
  std::function<bool()> deskIdle;
  std::function<void(const std::string& code, const std::string& dbName, const std::string& tel)>
      startKnownCallerReception;
  std::function<void(const std::string& tel, const std::string& name, const std::string& category,
                     const std::string& address)>
      startUnknownCallerReception;
  // cancelled: the reception's DRD20; row: its record number, -1 for none.
  std::function<void(const std::string& cancelled, int64_t row)> gotoReception;
  std::function<void(const std::string& dbName, const std::string& code, const std::string& tel)>
      priorityDispatch;
  std::function<void(const std::string& code)> showCustomer;
  std::function<void(const std::string& code)> showShop;
};

class TFormDRCIDLOG : public QWidget {
  Q_OBJECT
 public:
  // The window lives as long as the program; closing it hides it. It reads
  // its tables from the context's data folder and looks receptions up on
  // the context's operating date, judging the selected call anew when that
  // date changes; `context` outlives the window.
  explicit TFormDRCIDLOG(AppContext& context, CidLogLinks links = {}, QWidget* parent = nullptr);
  ~TFormDRCIDLOG() override;

  // Shown by the relay listener: refreshes to the last row when already
  // showing, else shows.
  void ShowOrRefresh();
  // Shown by an incoming call: shows, comes to the front over the windows
  // opened since, and moves to the last row.
  void ShowLastRow();
  // Reads (false) or writes (true) DRS_CIDORD and DRS_OPNAME.
  void LoadCidLogSettings(bool write);

  // The commands of the keys F2, F8, F5, F9 and Delete on the selected row.
  void ReceiveCall();
  void ReminderCall();
  void ShowCallerCard();
  void PriorityDispatchCall();
  void DeleteCall();

  // The row-change step for the selected row.
  void RowChanged();
  // Reloads the log and selects its last row.
  void GotoLastRow();

  // For the opener and tests.
  QTableView* grid() const { return grid_; }
  QString cardText() const;
  QString numberText() const;
  DirectoryCache& directory() { return cache_; }
  void setDirectoryLookup(std::unique_ptr<DirectoryLookup> lookup);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);
  // The selected row as stored now; none when no row is selected or it
  // has been deleted since. Moves the log table onto it.
  std::optional<CidLogRow> current();
  std::string operatorName() const;
  void stamp(const CidLogRow& row, const char* state);
  void showContextMenu(const QPoint& pos);
  void openTables();
  void closeTables();

  AppContext& context_;
  CidLogLinks links_;
  xb::Table log_;
  xb::Table drd_;
  DirectoryCache cache_;
  std::unique_ptr<DirectoryLookup> lookup_;
  CidLogModel* model_;
  QTableView* grid_;
  QPlainTextEdit* card_;
  QLCDNumber* led_;
  QLineEdit* operator_;
  QCheckBox* priority_;
  QPushButton* receive_;
  QPushButton* reminder_;
  QPushButton* showCard_;
  QPushButton* dispatch_;
};
