// The maintenance bracket; see MaintenanceBracket.h.
#include "shell/MaintenanceBracket.h"

// Frees tables and ports around a maintenance window and takes them back in the reverse order:
// holders go first and return last. run() pairs the two steps, and wasConnected_ carries the port
// states between them.
void MaintenanceBracket::release() {
  for (TableHolder* holder : holders_) holder->releaseTables();
  if (ports_) {
    for (int port = 1; port <= CallerIdPorts::kPortCount; ++port) {
      // The state must be read before disconnecting; ports count from 1, the array from 0.
      wasConnected_[port - 1] = ports_->connected(port);
      ports_->disconnect(port);
    }
  }
  if (tables_) tables_->closeTables();
}

void MaintenanceBracket::restore() {
  if (tables_) tables_->openTables();
  if (ports_) {
    for (int port = 1; port <= CallerIdPorts::kPortCount; ++port) {
      if (wasConnected_[port - 1]) ports_->connect(port);
    }
  }
  for (TableHolder* holder : holders_) holder->reopenTables();
}

int MaintenanceBracket::run(const std::function<int()>& window,
                            const std::function<void(int)>& beforeReopen) {
  release();
  int result = 0;
  try {
    result = window();
    if (beforeReopen) beforeReopen(result);
  } catch (...) {
    // A throw from the window or from beforeReopen lands here, so both get the tables back.
    restore();
    throw;
  }
  restore();
  return result;
}
