// The desk's commands that hand trips to drivers: assignment (F5,
// SpeedButtonManClick), the text-message order (F8, SpeedButtonSMSClick)
// and the priority dispatch the caller-ID log's F9 asks for. Each shows the
// picker and the questions, writes through DriverAssignment/DispatchOrders
// and sends through the SmsSenderLink; the desk keeps its own timer and
// list and refreshes them when a command answers true.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/SmsSenderLink.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"

class AppContext;
class QWidget;

// What the desk lends a command; every reference outlives the call.
struct DispatchDesk {
  AppContext& context;
  ReceptionTables& tables;  // drd on the desk's current reception
  const ReceptionSettings& settings;
  // The desk's second reception cursor (DRD_Seek), for the picker's day
  // totals under DRS_AUTODRN; may be null.
  xb::Table* dayTotals = nullptr;
  int64_t drivingCount = 0;  // DRL03 as the desk last showed it
  std::string officeName;    // the registered office name, CP949; may be empty
  // Unset: no text message goes (the rest still happens).
  SmsSenderLink sender;
  // Shows the attendance window modally; unset: only the notice is shown.
  std::function<void(QWidget* owner)> showAttendance;
};

// F5 on the current row of desk.tables.drd. True when the reception was
// written.
bool SpeedButtonManClick(QWidget* owner, DispatchDesk& desk);
// F8 on the current row. True when the reception was written.
bool SpeedButtonSMSClick(QWidget* owner, DispatchDesk& desk);
// The priority dispatch for a caller of the log: `source` "SLC", "DRM" or
// empty, `code` the shop or customer number, `telephone` as logged. True
// when a reception was appended (desk.tables.drd is then on it).
bool PriorityDispatch(QWidget* owner, DispatchDesk& desk, const std::string& source,
                      const std::string& code, const std::string& telephone);

// The priority dispatch as the caller-ID log's F9 starts it: the reception
// tables of the context's data folder, the settings of the program's
// DRTYPE.INI and the operating day's driving count, then PriorityDispatch.
// Opening failures are told. True when a reception was appended.
bool PriorityDispatchFromLog(QWidget* owner, AppContext& context, SmsSenderLink sender,
                             const std::string& source, const std::string& code,
                             const std::string& telephone);
