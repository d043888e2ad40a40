// The served test folder: the server's child process and each process's route.
#include "ServedFolder.h"

#include <unistd.h>

#include <cctype>
#include <chrono>

#include "platform/table/served/ServerLink.h"

namespace fs = std::filesystem;

namespace {
// The program's time-out for the server's replies: it bounds a lock wait on
// the server besides the client's own lock time-out.
constexpr std::chrono::milliseconds kLinkTimeout(120000);

// A link copied by fork is the parent's connection: the child neither uses
// nor closes it (closing would end the parent's session).
void leaveToParent(std::shared_ptr<xb::ServerLink> link) {
  if (link) new std::shared_ptr<xb::ServerLink>(std::move(link));
}
}  // namespace

const char* routeText(Route route) {
  switch (route) {
    case Route::Local:
      return "Local";
    case Route::Served:
      return "Served";
    case Route::Mixed:
      return "Mixed";
  }
  return "Unknown";
}

std::string routeName(const ::testing::TestParamInfo<Route>& info) { return routeText(info.param); }

TableRoutes::TableRoutes(Route route, const fs::path& folder, xb::ServedTableOpener opener)
    : route_(route), mainPid_(getpid()) {
  if (route_ != Route::Local) server_ = std::make_unique<ServerProcess>(folder, std::move(opener));
}

TableRoutes::~TableRoutes() {
  if (linkPid_ != getpid()) leaveToParent(std::move(link_));
}

bool TableRoutes::ready() const { return route_ == Route::Local || port() != 0; }

bool TableRoutes::served(const fs::path& dbf) const {
  switch (route_) {
    case Route::Local:
      return false;
    case Route::Served:
      return true;
    case Route::Mixed:
      break;
  }
  int sum = 0;
  for (unsigned char c : dbf.filename().string()) sum += std::toupper(c);
  return (sum % 2 == 1) == (getpid() == mainPid_);
}

xb::Status TableRoutes::link(std::shared_ptr<xb::ServerLink>* out) {
  if (linkPid_ != getpid()) {
    leaveToParent(std::move(link_));
    link_.reset();
    xb::Status s = xb::ServerLink::connect("127.0.0.1", port(), "SYSDBA", kTestServerPassword,
                                           kLinkTimeout, &link_);
    if (!s) return s;
    linkPid_ = getpid();
  }
  *out = link_;
  return xb::Status::ok();
}

xb::Status TableRoutes::open(xb::Table& table, const fs::path& dbf, xb::OpenMode mode) {
  if (!served(dbf)) return table.open(dbf, mode);
  std::shared_ptr<xb::ServerLink> server;
  if (xb::Status s = link(&server); !s) return s;
  return table.openServed(server, dbf, mode);
}
