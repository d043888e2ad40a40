// The table server on loopback against the shared folder, side by side, over
// 100,000 customers, 10,000 shops and 1,000,000 closed trips: the incoming-
// call look-up (median of 1,000 calls; target under 5 ms through the server),
// a card draw (median of 200; under 30 ms), a walk of 10,000 rows under a
// filter (median of 5; under 200 ms), and 4 client processes appending and
// updating customers for a minute (PELMOR_SERVER_BENCH_SECONDS shortens it):
// afterwards every committed row holds its values and every tag equals a
// rebuild. The server runs in a child process, as on the office's server PC.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "BenchTables.h"
#include "DataFolderOpener.h"
#include "ServerProcess.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerCard.h"
#include "customers/registers/RecordListModel.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "data/units/ChangeLog.h"
#include "data/units/NumberAllocator.h"
#include "dispatch/callerid/IncomingCall.h"
#include "platform/CodePage.h"
#include "platform/table/served/ServerLink.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCustomers = 100000;
constexpr int kShops = 10000;
constexpr int kTrips = 1000000;
constexpr int kWriters = 4;

std::string phone(const char* area, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%08d", area, n);
  return text;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The folder of the measures, kept between runs (its tables take minutes).
fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-server";
  if (fs::exists(dir / "READY")) return dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  check(DRMTableCreate(dir / "DRM.DBF"), "DRM");
  check(DRSTableCreate(dir / "DRS.DBF"), "DRS");
  check(DRHTableCreate(dir / "DRH.DBF"), "DRH");
  check(SLCTableCreate(dir / "SLC.DBF"), "SLC");
  check(SLEVENTTableCreate(dir / "SLEVENT.DBF"), "SLEVENT");
  check(CIDLOGTableCreate(dir / "CIDLOG.DBF"), "CIDLOG");
  const std::string names[] = {cp949::fromUtf8Lossy("홍길동"), cp949::fromUtf8Lossy("김철수"),
                               cp949::fromUtf8Lossy("이영희"), cp949::fromUtf8Lossy("박민수")};
  const std::string address = cp949::fromUtf8Lossy("서울성북구창1동");
  fill(dir / "DRM.DBF", kCustomers, [&](xb::Table& t, int i) {
    const std::string m = phone("010", i);
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("SLM01", names[i % 4]);
    (void)t.setString("SLM12", m);
    (void)t.setString("CID12", m);
    (void)t.setString("SLM12N", m.substr(m.size() - 4));
    (void)t.setString("CID27", phone("031", i));
    (void)t.setString("SLM66", address + std::to_string(i));
  });
  fill(dir / "DRS.DBF", kCustomers, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("DRS01", i % 10 == 0 ? std::string() : key10(i / 10 + 1));
    (void)t.setInt("DRS07", i % 50);
  });
  fill(dir / "SLC.DBF", kShops, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("CID27", phone("02", i));
  });
  fill(dir / "DRH.DBF", kTrips, [&](xb::Table& t, int i) {
    const int customer = (i * 7919) % kCustomers + 1;
    (void)t.setString("DRH01", i % 5 == 0 ? std::string() : key10(customer));
    (void)t.setString("CID12", phone("010", customer));
    (void)t.setString("DRH04", "2024.05.06");
    (void)t.setInt("DRH11", 10000 + (i % 10) * 1000);
  });
  {
    CardTables card;  // builds the indexes
    check(card.open(dir), "card tables");
    CidTables cid;
    check(cid.open(dir), "caller-ID tables");
  }
  std::ofstream(dir / "READY") << "100000 customers, 1000000 trips\n";
  return dir;
}

// Opens `t` through `link` when given, else by the open procedure on the
// folder.
void openOn(const std::shared_ptr<xb::ServerLink>& link, xb::Table& t, const fs::path& folder,
            xb::Status (*openProcedure)(xb::Table&, const fs::path&), const char* file) {
  check(link ? t.openServed(link, folder / file) : openProcedure(t, folder), file);
}

// Median of 1,000 incoming calls from the frame's number to the log row:
// SLC, DRM and DRS on the route measured, the log on the folder, as the
// caller-ID road opens them.
double incomingCallMs(const fs::path& folder, const std::shared_ptr<xb::ServerLink>& link) {
  CidTables tables;
  openOn(link, tables.SLC, folder, SLCTableOpen, "SLC.DBF");
  openOn(link, tables.DRM, folder, DRMTableOpen, "DRM.DBF");
  openOn(link, tables.DRS, folder, DRSTableOpen, "DRS.DBF");
  tables.SLC.setOrder(0);
  tables.DRM.setOrder(0);
  tables.DRS.setOrder("SLM05");
  check(tables.open(folder), "caller-ID log");
  IncomingCallContext context{"2024.05.06", "09:00:00", "TEL1", true};
  std::mt19937 random(7);
  std::vector<double> ms;
  for (int call = 0; call < 1000; ++call) {
    const int n = int(random() % kCustomers) + 1;
    const std::string caller = call % 3 == 0   ? phone("010", n)
                               : call % 3 == 1 ? phone("02", n % kShops + 1)
                                               : phone("051", n);  // nobody's
    const Clock::time_point start = Clock::now();
    (void)logIncomingCall(tables, context, caller);
    ms.push_back(msSince(start));
  }
  return median(ms);
}

// Median of 200 card draws as PgDn draws them: the customer, its
// statistics, its trip list read for the grid and its referrals.
double cardDrawMs(const fs::path& folder, const std::shared_ptr<xb::ServerLink>& link) {
  CardTables t;
  t.folder = folder;
  openOn(link, t.slevent, folder, SLEVENTTableOpen, "SLEVENT.DBF");
  openOn(link, t.drm, folder, DRMTableOpen, "DRM.DBF");
  openOn(link, t.drs, folder, DRSTableOpen, "DRS.DBF");
  openOn(link, t.drh, folder, DRHTableOpen, "DRH.DBF");
  t.drm.setOrder("SLM05");
  CustomerCard card(t);
  RecordListModel trips({{"DRH04", {}}, {"DRH11", {}}, {"DRH06", {}}});
  std::mt19937 random(7);
  std::vector<double> ms;
  for (int i = 0; i < 200; ++i) {
    card.seekCustomerNumber(key10(int(random() % (kCustomers - 1)) + 1));
    const Clock::time_point start = Clock::now();
    (void)card.step(1);
    CardView view;
    check(card.draw(&view), "card draw");
    trips.load(t.drh, view.trips);
    ms.push_back(msSince(start));
  }
  return median(ms);
}

// Median of 5 walks of 10,000 closed trips under a filter half of them
// pass, reading the fare of each.
double filteredWalkMs(const fs::path& folder, const std::shared_ptr<xb::ServerLink>& link) {
  xb::Table drh;
  openOn(link, drh, folder, DRHTableOpen, "DRH.DBF");
  drh.setOrder(0);
  check(drh.setFilter("DRH11 >= 15000"), "filter");
  std::vector<double> ms;
  int64_t sum = 0;
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    check(drh.goTo(uint32_t(1 + round * 100000)), "goTo");
    if (!drh.eof() && drh.getInt("DRH11") < 15000) check(drh.skip(1), "skip");
    for (int row = 0; row < 10000 && !drh.eof(); ++row) {
      sum += drh.getInt("DRH11");
      check(drh.skip(1), "skip");
    }
    ms.push_back(msSince(start));
  }
  if (sum == 0) std::fprintf(stderr, "the walk read nothing\n");
  return median(ms);
}

// What a writer committed: an appended customer (its number and phone) or
// an update of an earlier customer's address.
struct Committed {
  char kind;  // 'a' appended, 'u' updated
  uint32_t row;
  char key[11];
  char value[41];
};

// One of the writers: appends customers with numbers from the allocator
// and updates the addresses of its own quarter of the earlier ones, until
// `end`; writes each commit to `log`.
int runWriter(int id, const fs::path& folder, int port, Clock::time_point end,
              const fs::path& log) {
  std::shared_ptr<xb::ServerLink> link;
  if (port != 0) {
    check(xb::ServerLink::connect("127.0.0.1", port, "SYSDBA", kTestServerPassword,
                                  std::chrono::seconds(120), &link),
          "connect");
  }
  xb::Table t;
  openOn(link, t, folder, DRMTableOpen, "DRM.DBF");
  std::ofstream out(log, std::ios::binary);
  std::mt19937 random(unsigned(id) + 1);
  for (int seq = 0; Clock::now() < end; ++seq) {
    Committed c{};
    if (seq % 2 == 0) {
      std::string number;
      const std::string tel = phone("019", id * 10000000 + seq);
      xb::Status s = data::appendNumbered(t, "SLM05", &number);
      if (s) s = t.setString("CID12", tel);
      if (s) s = t.setString("SLM01", "W" + std::to_string(id));
      if (s) s = t.commit();
      if (s) s = t.unlock();
      check(s, "append");
      c.kind = 'a';
      c.row = t.recNo();
      std::snprintf(c.key, sizeof c.key, "%s", number.c_str());
      std::snprintf(c.value, sizeof c.value, "%s", tel.c_str());
    } else {
      const uint32_t row =
          uint32_t(random() % (kCustomers / kWriters)) * kWriters + uint32_t(id) + 1;
      const std::string address = "W" + std::to_string(id) + "-" + std::to_string(seq);
      xb::Status s = t.goTo(row);
      if (s) s = t.lock();
      if (s) s = t.setString("SLM66", address);
      if (s) s = t.commit();
      if (s) s = t.unlock();
      check(s, "update");
      c.kind = 'u';
      c.row = row;
      std::snprintf(c.value, sizeof c.value, "%s", address.c_str());
    }
    out.write(reinterpret_cast<const char*>(&c), sizeof c);
    out.flush();
  }
  return out ? 0 : 1;
}

// Record numbers in the order of each tag of `t`.
std::vector<std::vector<uint32_t>> tagOrders(xb::Table& t) {
  std::vector<std::vector<uint32_t>> orders;
  for (int tag = 1; tag <= t.tagCount(); ++tag) {
    t.setOrder(tag);
    std::vector<uint32_t>& order = orders.emplace_back();
    for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1)) order.push_back(t.recNo());
  }
  return orders;
}

struct WritersResult {
  long commits = 0;
  long lost = 0;           // committed values not found afterwards
  bool tagsWhole = false;  // every tag equals a rebuild
};

// Four writer processes on a copy of DRM for `seconds`, on the folder or
// through a server of their own; then every commit is looked for and every
// tag compared with one rebuilt from the rows.
WritersResult fourWriters(const fs::path& source, bool served, int seconds) {
  const fs::path dir =
      fs::temp_directory_path() / (served ? "pelmor-bench-server-w1" : "pelmor-bench-server-w0");
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* file : {"DRM.DBF", "DRM.SMT", "DRM.NSX"})
    fs::copy_file(source / file, dir / file);
  std::unique_ptr<ServerProcess> server;
  if (served) {
    server = std::make_unique<ServerProcess>(dir, dataFolderOpener());
    if (server->port() == 0) {
      std::fprintf(stderr, "the table server did not start\n");
      std::exit(1);
    }
  }
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  std::vector<pid_t> writers;
  for (int id = 0; id < kWriters; ++id) {
    const pid_t pid = fork();
    if (pid == 0) {
      _exit(runWriter(id, dir, server ? server->port() : 0, end,
                      dir / ("writer" + std::to_string(id))));
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "a writer failed\n");
  }
  server.reset();

  WritersResult result;
  std::map<uint32_t, std::string> lastAddress;
  xb::Table t;
  check(DRMTableOpen(t, dir), "DRM after the writers");
  t.setOrder("SLM05");
  for (int id = 0; id < kWriters; ++id) {
    std::ifstream in(dir / ("writer" + std::to_string(id)), std::ios::binary);
    Committed c;
    while (in.read(reinterpret_cast<char*>(&c), sizeof c)) {
      ++result.commits;
      if (c.kind == 'u') {
        lastAddress[c.row] = c.value;
        continue;
      }
      if (!t.seek(c.key, false) || !t.found() || t.recNo() != c.row ||
          t.getTrimmed("CID12") != c.value) {
        ++result.lost;
      }
    }
  }
  for (const auto& [row, address] : lastAddress) {
    if (!t.goTo(row) || t.getTrimmed("SLM66") != address) ++result.lost;
  }
  const std::vector<std::vector<uint32_t>> live = tagOrders(t);
  t.close();
  const fs::path rebuilt = dir / "REBUILT";
  fs::create_directories(rebuilt);
  for (const char* file : {"DRM.DBF", "DRM.SMT"}) fs::copy_file(dir / file, rebuilt / file);
  xb::Table fresh;
  check(DRMTableOpen(fresh, rebuilt), "DRM rebuilt");
  result.tagsWhole = tagOrders(fresh) == live && !live.empty();
  return result;
}

}  // namespace

int main() {
  const char* env = std::getenv("PELMOR_SERVER_BENCH_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 60;
  const fs::path folder = makeFolder();
  ServerProcess server(folder, dataFolderOpener());  // before the writers fork
  std::shared_ptr<xb::ServerLink> link = connectToBenchServer(server);
  std::printf("%-38s %12s %12s %10s\n", "", "folder", "server", "target");
  auto row = [](const char* what, double folderMs, double serverMs, const char* target) {
    std::printf("%-38s %9.2f ms %9.2f ms %10s\n", what, folderMs, serverMs, target);
  };
  row("incoming-call look-up (median)", incomingCallMs(folder, nullptr),
      incomingCallMs(folder, link), "< 5 ms");
  row("card draw (median)", cardDrawMs(folder, nullptr), cardDrawMs(folder, link), "< 30 ms");
  row("walk of 10,000 filtered rows (median)", filteredWalkMs(folder, nullptr),
      filteredWalkMs(folder, link), "< 200 ms");
  link.reset();
  const WritersResult local = fourWriters(folder, false, seconds);
  const WritersResult served = fourWriters(folder, true, seconds);
  std::printf(
      "%d writers for %d s: commits %ld / %ld, lost %ld / %ld, tags equal a rebuild %s / %s\n",
      kWriters, seconds, local.commits, served.commits, local.lost, served.lost,
      local.tagsWhole ? "yes" : "NO", served.tagsWhole ? "yes" : "NO");
  return local.lost == 0 && served.lost == 0 && local.tagsWhole && served.tagsWhole ? 0 : 1;
}
