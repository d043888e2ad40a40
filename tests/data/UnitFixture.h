// Three small tables for the unit-of-work tests (a statistics table, a
// closed-trip table with a memo, a reception table), the unit that spans
// them, and a snapshot of every row to tell one whole state from a mix.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ServedFolder.h"
#include "StatusAssertions.h"
#include "data/tables/TableDef.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace unitfx {

// STAT: NO C10 (tag NO), CNT N10, AMT N7. Rows "1" (5, 1000), "2" (0, 0).
const data::TableDef& statDef();
// TRIP: NO C10 (tag NO), FARE N10, NOTE memo. Row "1" (9000, "첫 운행").
const data::TableDef& tripDef();
// RECV: NO C10 (tag NO), FARE N7, TEXT C20. Rows "1".."3" (fares 1000, 2000, 3000).
const data::TableDef& recvDef();

// Makes the three tables in `folder`, filled as above.
xb::Status makeTables(const std::filesystem::path& folder);

// The three tables, opened through the data layer's open procedure, on
// this process's route when `routes` is given (else on the folder).
struct Tables {
  xb::Table stat, trip, recv;
  xb::Status open(const std::filesystem::path& folder, TableRoutes* routes = nullptr);
};

// Opens the three tables on `routes` (for their server: tableOpener()).
xb::ServedTableOpener tableOpener();

// Every row of every table (delete mark and each field, memos read) and the
// key count of its tag, by table file name, read through the open procedure.
using Snapshot = std::map<std::string, std::vector<std::string>>;
xb::Status snapshot(const std::filesystem::path& folder, Snapshot* out,
                    TableRoutes* routes = nullptr);

// The unit spanning the three tables, in this order: RECV row 2 is removed,
// TRIP gets a new numbered row ("2") with the fare and a memo, STAT row 1
// gets CNT + 1 and AMT + fare (add). A fare that makes AMT too wide for its
// 7 digits (FARE has 10) fails the last change.
xb::Status runThreeTableUnit(const std::filesystem::path& folder, int64_t fare = 2000,
                             TableRoutes* routes = nullptr);

// Whether the folder holds no intent file once this process lets its idle
// ones go, as its end does: every dead unit's file taken back and removed.
bool noIntentFileLeft(const std::filesystem::path& folder);

// Runs `body` in a child process; its exit code, or 128 + the signal that
// ended it.
template <typename F>
int inChild(F body);

}  // namespace unitfx

#include <sys/wait.h>
#include <unistd.h>

template <typename F>
int unitfx::inChild(F body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
