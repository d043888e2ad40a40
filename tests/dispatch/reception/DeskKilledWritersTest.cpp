// Four PCs saving receptions and closing trips of one day on one folder,
// each switched off (SIGKILL) at a random moment: after the next open, every
// counter the desk keeps (the day's DRL row, the customer's points and trip
// statistics) equals a recount of the receptions and trips that landed.
// Runs on the folder and through the table server; every round has its own
// seed, printed when it fails.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "../../support/ServedDataFolder.h"
#include "ClosingFixture.h"
#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/desk/DayCounters.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWriters = 4;
constexpr int kRounds = 30;
constexpr int kFare = 15000;

// What a round's tables hold, counted row by row, and what the desk's
// counters say.
struct Tally {
  int64_t open = 0, closed = 0;                        // receptions of the day in DRD, trips in DRH
  int64_t waiting = -1, driving = -1, cancelled = -1;  // the day's DRL row
  int64_t points = -1, trips = -1, amount = -1;        // the customer's DRS row
};

// One PC: new receptions for the customer, each moving his points by one,
// and closings of the day's open receptions, until it is killed.
// Tells `ready` once its tables are open.
[[noreturn]] void runDesk(const data::TableSource& source, const ReceptionSettings& settings,
                          const char* date, const char* customer, unsigned seed, int ready) {
  ReceptionTables t;
  if (!t.open(source)) _exit(2);
  TripClosing closing(t, settings, [] { return QDateTime(QDate(2026, 12, 10), QTime(18, 30)); });
  if (!closing.open()) _exit(3);
  if (write(ready, "r", 1) != 1) _exit(5);
  std::mt19937 random(seed);
  for (;;) {
    if (random() % 5 < 3) {
      ReceptionEntry e;
      e.name = "KIM";
      e.phone = "010-1234-5678";
      e.departure = "STATION";
      e.destination = "CITYHALL";
      e.fare = kFare;
      e.receptionTime = "09:15";
      e.reservationTime = "  :  ";
      e.points = 1;
      std::string number;
      (void)saveNewReception(t, settings, date, e, {customer, "", 0, false}, &number);
      continue;
    }
    std::vector<uint32_t> open;
    t.drd.setOrder(0);
    for (xb::Status s = t.drd.goTop(); s && !t.drd.eof(); s = t.drd.skip())
      if (!t.drd.deleted() && t.drd.getTrimmed("DRD04") == date) open.push_back(t.drd.recNo());
    if (open.empty()) continue;
    CloseOutcome out;
    (void)closing.closeReception(open[random() % open.size()], &out);
  }
}

Tally count(const fs::path& folder, const char* date, const char* customer) {
  ReceptionTables t;
  EXPECT_TRUE(t.open(folder).isOk());  // recovers what the killed PCs left
  Tally c;
  t.drd.setOrder(0);
  for (xb::Status s = t.drd.goTop(); s && !t.drd.eof(); s = t.drd.skip())
    if (!t.drd.deleted() && t.drd.getTrimmed("DRD04") == date) ++c.open;
  t.drh.setOrder(0);
  for (xb::Status s = t.drh.goTop(); s && !t.drh.eof(); s = t.drh.skip())
    if (!t.drh.deleted() && t.drh.getTrimmed("DRH04") == date) ++c.closed;
  t.drl.setOrder("DRL01");
  if (t.drl.seek(date, false).isOk() && t.drl.found()) {
    c.waiting = t.drl.getInt("DRL02");
    c.driving = t.drl.getInt("DRL03");
    c.cancelled = t.drl.getInt("DRL04");
  }
  if (seekNumberRow(t.drs, customer)) {
    c.points = t.drs.getInt("DRS03");
    c.trips = t.drs.getInt("DRS07");
    c.amount = t.drs.getInt("DRS08");
  }
  return c;
}

class DeskKilledWriters : public ClosingFixture, public ::testing::WithParamInterface<Route> {
 protected:
  void TearDown() override {
    for (const fs::path& p : copies) fs::remove_all(p);
  }
  // A copy of the day's folder, in memory where the machine has it: the
  // rounds do not wait for the disk, and a killed process loses nothing
  // there that a disk keeps.
  fs::path copyOf(int round) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : dir.path().parent_path();
    const fs::path copy = base / (dir.path().filename().string() + "-" + std::to_string(round));
    fs::remove_all(copy);
    fs::copy(dir.path(), copy, fs::copy_options::recursive);
    copies.push_back(copy);
    return copy;
  }
  std::vector<fs::path> copies;
};

// (routeName is also the desk's route-fare name.)
INSTANTIATE_TEST_SUITE_P(
    Routes, DeskKilledWriters, ::testing::Values(Route::Local, Route::Served),
    static_cast<std::string (*)(const ::testing::TestParamInfo<Route>&)>(routeName));

}  // namespace

TEST_P(DeskKilledWriters, EveryCounterEqualsARecountAfterPcsDieMidSave) {
  // The day's counter row exists, as once the desk has shown the day.
  DayCounts start;
  XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &start));
  ASSERT_EQ(start.total(), 0);
  ReceptionSettings settings = pointSettings();
  settings.autoDrive = false;  // every reception waits, closed or not
  const TripPoints per = pointsForFare(settings, closingFare(settings, kFare));
  const int64_t startPoints = points();
  t.close();

  int faults = 0;
  for (int round = 0; round < kRounds; ++round) {
    const unsigned seed = 4200u + unsigned(round);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path folder = copyOf(round);
    TableRoutes routes(GetParam(), folder, dataFolderOpener());
    ASSERT_TRUE(routes.ready());
    std::mt19937 random(seed);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> pcs;
    for (int pc = 0; pc < kWriters; ++pc) {
      const unsigned pcSeed = unsigned(random());
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a failed test
        std::shared_ptr<xb::ServerLink> link;
        if (routes.route() == Route::Served && !routes.link(&link)) _exit(4);
        runDesk(data::TableSource(folder, link, routes.route() == Route::Served), settings, kDate,
                customerNo(), pcSeed, ready[1]);
      }
      pcs.push_back(pid);
    }
    // The clock starts once every PC has its tables open.
    close(ready[1]);
    int opened = 0;
    for (char c = 0; opened < kWriters && read(ready[0], &c, 1) == 1;) ++opened;
    close(ready[0]);
    // Switched off one after the other, between 0.4 and 4 seconds in.
    std::uniform_int_distribution<int> at(400, 4000);
    std::vector<int> moments;
    for (int pc = 0; pc < kWriters; ++pc) moments.push_back(at(random));
    std::sort(moments.begin(), moments.end());
    const auto started = std::chrono::steady_clock::now();
    for (int pc = 0; pc < kWriters; ++pc) {
      std::this_thread::sleep_until(started + std::chrono::milliseconds(moments[size_t(pc)]));
      kill(pcs[size_t(pc)], SIGKILL);
    }
    for (pid_t pid : pcs) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "a PC stopped on its own: " << status;
    }
    ASSERT_EQ(opened, kWriters) << "a PC could not open its tables";

    const Tally c = count(folder, kDate, customerNo());
    const int64_t receptions = c.open + c.closed;
    // The points field holds six digits: a busy round fills it, and a counter
    // at its widest stays there (every step here adds).
    const int64_t pointsRecount =
        std::min<int64_t>(startPoints + receptions + per.points * c.closed, 999999);
    const bool whole = c.waiting == receptions && c.driving == 0 && c.cancelled == 0 &&
                       c.points == pointsRecount &&
                       c.trips == c.closed && c.amount == per.fare * c.closed;
    EXPECT_TRUE(whole) << "seed " << seed << ": " << c.open << " open and " << c.closed
                       << " closed; DRL " << c.waiting << "/" << c.driving << "/" << c.cancelled
                       << "; DRS points " << c.points << " (recount " << pointsRecount
                       << "), trips " << c.trips
                       << ", amount " << c.amount << " (recount " << per.fare * c.closed << ")";
    faults += whole ? 0 : 1;
    EXPECT_GT(receptions, 0) << "seed " << seed << ": nothing landed";
  }
  EXPECT_EQ(faults, 0);
}
