// A table server over a test's folder, run in a child process, and the way
// each process of a test opens its tables: on the folder, through the
// server, or mixed (some tables and processes each way). One test body runs
// in all three routes: TEST_P over Route.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ServerProcess.h"
#include "platform/table/Table.h"

// How the processes of a test reach the table files.
enum class Route {
  Local,   // every process on the folder
  Served,  // every process through the server
  // The test's own process and its children take opposite routes to each
  // table: a table whose file name's bytes add up to an odd number goes
  // through the server from the test's process and on the folder from its
  // children, any other the other way round. Two processes on one table
  // thus take different routes, and a unit over tables of both kinds has
  // some of each ("TRIP.DBF" is odd; "STAT.DBF", "RECV.DBF" are even).
  Mixed,
};

const char* routeText(Route route);
std::string routeName(const ::testing::TestParamInfo<Route>& info);
inline void PrintTo(Route route, std::ostream* os) { *os << routeText(route); }

// The three routes, for
// INSTANTIATE_TEST_SUITE_P(Routes, T, ::testing::ValuesIn(kAllRoutes), routeName).
inline constexpr Route kAllRoutes[] = {Route::Local, Route::Served, Route::Mixed};

// How each process of a test opens its tables on one route. Construct it in
// the test's own process before any fork: a route through the server starts
// the server then, with this process's engine settings of the moment (a
// lock through the server waits the server's lock time-out, not the
// client's, as in the office). Each process connects its own link on its
// first served open (a link copied by fork is never used nor closed by the
// child).
class TableRoutes {
 public:
  TableRoutes(Route route, const std::filesystem::path& folder,
              xb::ServedTableOpener opener = plainOpen);
  ~TableRoutes();
  TableRoutes(const TableRoutes&) = delete;
  TableRoutes& operator=(const TableRoutes&) = delete;

  Route route() const { return route_; }
  // Whether the server runs (always true on the local route).
  bool ready() const;
  // On the mixed route, makes this process (a child) take the routes the
  // test's own process takes, to have children on both sides.
  void sideWithTheTestProcess() { mainPid_ = getpid(); }
  // Whether this process opens the table file `dbf` through the server.
  bool served(const std::filesystem::path& dbf) const;
  // Opens the table file `dbf` (in the folder) on this process's route.
  xb::Status open(xb::Table& table, const std::filesystem::path& dbf,
                  xb::OpenMode mode = xb::OpenMode::Shared);
  // This process's link to the server, connected on first use.
  xb::Status link(std::shared_ptr<xb::ServerLink>* out);
  int port() const { return server_ ? server_->port() : 0; }

 private:
  Route route_;
  pid_t mainPid_;
  std::unique_ptr<ServerProcess> server_;
  pid_t linkPid_ = -1;
  std::shared_ptr<xb::ServerLink> link_;
};
