// Keeps the caller-ID ports and tables out of the way of a maintenance
// window (server folder, system check, delete-all, backup, restore), which
// may replace or empty the tables they hold open.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "common/TableHolder.h"
#include "dispatch/callerid/CallerIdLink.h"

class MaintenanceBracket {
 public:
  // Either may be null (a PC without caller ID): that side is left alone.
  MaintenanceBracket(CallerIdPorts* ports, CallerIdTables* tables)
      : ports_(ports), tables_(tables) {}

  // The long-lived windows that hold tables; they let go of them for the
  // time of the window, before the ports, and take them again last.
  void setHolders(std::vector<TableHolder*> holders) { holders_ = std::move(holders); }

  // Notes which ports are connected, disconnects all four, closes the
  // caller-ID tables, runs `window` (which answers its modal result), then
  // runs `beforeReopen` with that result, reopens the tables and reconnects
  // exactly the ports that were connected. The ports and tables come back
  // even when the window throws; the exception then goes on to the caller.
  int run(const std::function<int()>& window, const std::function<void(int)>& beforeReopen = {});

 private:
  void release();
  void restore();

  CallerIdPorts* ports_;
  CallerIdTables* tables_;
  std::vector<TableHolder*> holders_;
  std::array<bool, CallerIdPorts::kPortCount> wasConnected_{};
};
