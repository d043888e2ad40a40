// What a PC does in the office, decided once at start from how its data
// folder is given.
#pragma once

#include <string_view>

struct PcRole {
  // The data folder is a network path ("\\HOST\..."): the PC listens for
  // relayed calls, relays none itself, and may not run the system check,
  // delete-all, backup or restore, which need the folder on this PC.
  bool networkClient = false;
  // The data folder is given with a drive letter (a local absolute path):
  // the PC packs the reception table and clears the caller-ID log at start.
  bool packsTablesAtStart = false;

  bool listensForRelay() const { return networkClient; }
  bool relaysCalls() const { return !networkClient; }
  bool maintenanceAllowed() const { return !networkClient; }
};

PcRole pcRoleOf(std::string_view dataFolderText);
