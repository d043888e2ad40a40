// The .NSX file: rebuilt when missing, damaged, foreign or left behind by a
// program that wrote the table without it; kept whole when a writer is
// killed during appends or a pack.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <random>
#include <set>

#include "ServedFolder.h"
#include "TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/TableState.h"

using namespace tabletest;
using xb::OpenMode;
using xb::Table;

namespace {

std::vector<Trip> someTrips(int n) {
  std::vector<Trip> trips;
  for (int i = 1; i <= n; ++i) {
    trips.push_back({tripNumber(i), "2024.03.01", "09:00", "D", i, "memo " + std::to_string(i)});
  }
  return trips;
}

const std::vector<xb::TagDef> kTags = {{"NO", "NO", "", false, false},
                                       {"FARE", "FARE", "FARE > 0", true, false}};

class IndexFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    nsx = dir.path() / "TRIP.NSX";
    makeTrips(path, kTags, someTrips(50));
  }
  void expectWholeIndex() {
    Table t;
    XB_ASSERT_OK(t.open(path));
    ASSERT_EQ(t.tagCount(), 2);
    EXPECT_TRUE(t.hasIndexFile());
    t.setOrder(1);
    EXPECT_EQ(t.keyCount(), 50u);
    XB_ASSERT_OK(t.seek(tripNumber(37)));
    EXPECT_TRUE(t.found());
    EXPECT_EQ(t.recNo(), 37u);
    t.setOrder(2);
    XB_ASSERT_OK(t.goTop());
    EXPECT_EQ(t.recNo(), 50u);
  }
  TempDir dir;
  std::filesystem::path path, nsx;
};

TEST_F(IndexFile, MissingIndexOpensWithoutTagsUntilBuilt) {
  std::filesystem::remove(nsx);
  Table t;
  XB_ASSERT_OK(t.open(path));
  EXPECT_FALSE(t.hasIndexFile());
  EXPECT_EQ(t.tagCount(), 0);
  EXPECT_FALSE(t.setOrder(std::string_view("NO")));
  t.close();
  XB_ASSERT_OK(t.open(path, OpenMode::Exclusive));
  for (const auto& tag : kTags) XB_ASSERT_OK(t.indexTag(tag));
  t.close();
  expectWholeIndex();
}

TEST_F(IndexFile, DamagedIndexIsRebuiltFromTheRows) {
  const std::string good = readFile(nsx);
  ASSERT_GT(good.size(), 4096u);
  std::string garbled = good;
  for (size_t i = good.size() - 1024; i < good.size() - 512; ++i) garbled[i] = char(0xFF);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"its last page cut off", good.substr(0, good.size() - 1024)},
      {"a tree page garbled", garbled},
  };
  for (const auto& c : cases) {
    writeFile(nsx, c.bytes);
    SCOPED_TRACE(c.what);
    expectWholeIndex();
  }
}

// An index in this engine's earlier private layout: its header and tag list
// (the rows and keys after it are never read).
std::string earlierLayoutIndex(const std::vector<xb::TagDef>& tags) {
  auto u16 = [](std::string* out, uint16_t v) { out->append({char(v & 0xFF), char(v >> 8)}); };
  auto u32 = [&](std::string* out, uint32_t v) {
    u16(out, uint16_t(v & 0xFFFF));
    u16(out, uint16_t(v >> 16));
  };
  auto u64 = [&](std::string* out, uint64_t v) {
    u32(out, uint32_t(v));
    u32(out, uint32_t(v >> 32));
  };
  std::string catalogue;
  for (const xb::TagDef& t : tags) {
    catalogue.push_back(char((t.descending ? 1 : 0) | (t.unique ? 2 : 0)));
    for (const std::string* text : {&t.name, &t.key, &t.condition}) {
      u16(&catalogue, uint16_t(text->size()));
      catalogue += *text;
    }
    u32(&catalogue, 8);
  }
  std::string head("PELMNSX\x1A", 8);
  u32(&head, 1);
  u32(&head, uint32_t(tags.size()));
  u64(&head, 0);
  u32(&head, 0);
  u32(&head, 0);
  u64(&head, catalogue.size() + 1000);
  u64(&head, 7);
  uint32_t check = 2166136261u;
  for (char c : head) check = (check ^ uint8_t(c)) * 16777619u;
  u32(&head, check);
  head.resize(64, '\0');
  return head + catalogue + std::string(1000, 'x');
}

TEST_F(IndexFile, AnIndexInTheEarlierLayoutIsBuiltAnewWithItsTags) {
  writeFile(nsx, earlierLayoutIndex(kTags));
  expectWholeIndex();
  EXPECT_EQ(readFile(nsx)[0], 'i');  // the NSX layout's signature
}

TEST_F(IndexFile, IndexOfAnotherTableIsRebuilt) {
  auto other = dir.path() / "OTHER.DBF";
  makeTrips(other, kTags, someTrips(5));
  std::filesystem::copy_file(dir.path() / "OTHER.NSX", nsx,
                             std::filesystem::copy_options::overwrite_existing);
  expectWholeIndex();
}

TEST_F(IndexFile, UnreadableFileIsRemovedForTheOpenProcedure) {
  for (std::string junk : {std::string("not an index at all"), std::string(4096, '\0')}) {
    writeFile(nsx, junk);
    Table t;
    XB_ASSERT_OK(t.open(path));
    EXPECT_EQ(t.tagCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(nsx));
  }
}

// The index file shared by processes on each route.
class SharedIndexFile : public IndexFile, public ::testing::WithParamInterface<Route> {
 protected:
  void SetUp() override {
    IndexFile::SetUp();
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
  }
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, SharedIndexFile, ::testing::ValuesIn(kAllRoutes), routeName);

TEST_P(SharedIndexFile, ReaderFollowsAnotherProcessesChanges) {
  Table reader;
  XB_ASSERT_OK(routes->open(reader, path));
  reader.setOrder(1);
  auto sizeBefore = std::filesystem::file_size(nsx);
  // Many changes of every row's key.
  pid_t pid = fork();
  if (pid == 0) {
    Table t;
    if (!routes->open(t, path)) _exit(1);
    for (int round = 0; round < 90; ++round) {
      for (uint32_t r = 1; r <= 50; ++r) {
        if (!t.goTo(r) || !t.lock() || !t.setString("NO", tripNumber(1000 * round + int(r))) ||
            !t.unlock()) {
          _exit(2);
        }
      }
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The pages of the changed keys are used again.
  EXPECT_LT(std::filesystem::file_size(nsx), sizeBefore + 90 * 50 * 16);
  XB_ASSERT_OK(reader.seek(tripNumber(37)));
  EXPECT_FALSE(reader.found());
  XB_ASSERT_OK(reader.seek(tripNumber(89037)));
  EXPECT_TRUE(reader.found());
  EXPECT_EQ(reader.recNo(), 37u);
  EXPECT_EQ(reader.keyCount(), 50u);
  reader.close();
  Table again;
  XB_ASSERT_OK(again.open(path));
  again.setOrder(1);
  XB_ASSERT_OK(again.goTop());
  EXPECT_EQ(again.getString("NO"), tripNumber(89001));
}

// --- Killed writers ---------------------------------------------------------------

// Starts a child running `body` (which reports progress on `fd`), reads
// numbers from it until `atLeast` arrived, kills it, and returns them.
template <typename F>
std::vector<int> killAfter(size_t atLeast, F body) {
  int pipefd[2];
  EXPECT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    body(pipefd[1]);
    _exit(0);
  }
  close(pipefd[1]);
  std::vector<int> got;
  int v = 0;
  while (got.size() < atLeast && read(pipefd[0], &v, sizeof v) == sizeof v) got.push_back(v);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  while (read(pipefd[0], &v, sizeof v) == sizeof v) got.push_back(v);
  close(pipefd[0]);
  return got;
}

// Writers killed on each route: a writer through the server dies with its
// connection, the server's cursor is closed for it.
class KilledWriter : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    routes = std::make_unique<TableRoutes>(GetParam(), dir.path());
    ASSERT_TRUE(routes->ready());
  }
  // Opens the table in a writer child; on the mixed route writers with odd
  // `side` take the test process's routes, the others the children's.
  bool openWriter(Table& t, const std::filesystem::path& path, int side) {
    if (side % 2 == 1) routes->sideWithTheTestProcess();
    return routes->open(t, path).isOk();
  }
  TempDir dir;
  std::unique_ptr<TableRoutes> routes;
};

INSTANTIATE_TEST_SUITE_P(Routes, KilledWriter, ::testing::ValuesIn(kAllRoutes), routeName);

TEST_P(KilledWriter, CommittedAppendsSurvive) {
  auto path = dir.path() / "TRIP.DBF";
  makeTrips(path, kTags, {});
  int next = 1;
  for (int round = 0; round < 4; ++round) {
    std::vector<int> committed = killAfter(size_t(40 + round * 30), [&](int fd) {
      Table t;
      if (!openWriter(t, path, round)) return;
      for (int i = next;; ++i) {
        if (!t.appendBlank() || !t.setString("NO", tripNumber(i)) || !t.setInt("FARE", i) ||
            !t.setMemo("NOTE", "memo " + std::to_string(i)) || !t.unlock()) {
          return;
        }
        if (write(fd, &i, sizeof i) != sizeof i) return;
      }
    });
    ASSERT_FALSE(committed.empty());
    next = committed.back() + 1000;
    Table t;
    XB_ASSERT_OK(t.open(path));
    for (int tagNo : {1, 2}) {
      t.setOrder(tagNo);
      for (int i : committed) {
        std::string key = tagNo == 1 ? tripNumber(i) : std::string();
        if (tagNo == 2) continue;
        XB_ASSERT_OK(t.seek(key, false));
        ASSERT_TRUE(t.found()) << "round " << round << " row " << i;
        EXPECT_EQ(t.getInt("FARE"), i);
        EXPECT_EQ(t.getMemo("NOTE"), "memo " + std::to_string(i));
      }
    }
    // The descending fare tag holds every committed row too.
    t.setOrder(2);
    EXPECT_GE(t.keyCount(), uint32_t(committed.size()));
  }
}

// A row that only the count shows (made here by hand), as another program
// appending without the index leaves it: asked for by its number it is
// there, and the next open finds the index behind the table and rebuilds it.
void leaveARowOnlyTheCountShows(const std::filesystem::path& path, int row, int count) {
  std::string dbf = readFile(path);
  const auto u16 = [&](size_t at) {
    return size_t(uint8_t(dbf[at])) | size_t(uint8_t(dbf[at + 1])) << 8;
  };
  const size_t headerLength = u16(8), rowLength = u16(10);
  std::string bytes = dbf.substr(headerLength + size_t(count - 1) * rowLength, rowLength);
  bytes.replace(1, 10, tripNumber(row));
  dbf.resize(headerLength + size_t(count) * rowLength);
  dbf += bytes + '\x1a';
  dbf[4] = char(count + 1);  // the count, little-endian: it fits its first byte
  writeFile(path, dbf);
}

TEST_F(IndexFile, ARowAnotherProgramAppendedWithoutTheIndexIsFoundAtTheNextOpen) {
  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
  leaveARowOnlyTheCountShows(path, 51, 50);
  Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  XB_ASSERT_OK(t.seek(tripNumber(51)));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.recNo(), 51u);
  EXPECT_EQ(notices.size(), 1u);
  xb::setDamageNotice(nullptr);
}

TEST_F(IndexFile, ARowOnlyTheCountShowsIsFoundByItsNumber) {
  Table t;
  XB_ASSERT_OK(t.open(path));
  XB_ASSERT_OK(t.goTop());
  leaveARowOnlyTheCountShows(path, 51, 50);
  XB_ASSERT_OK(t.goTo(51));
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(t.getString("NO"), tripNumber(51));
  XB_ASSERT_OK(t.goTo(52));
  EXPECT_TRUE(t.eof());
}

// Every tag walked top to bottom equals the order a full scan of the live
// rows gives (key, then record number; a descending tag reversed whole, so
// equal keys come last row first), and no live row is blank.
void expectTagsAgreeWithAScan(Table& t, std::set<std::string>* numbers) {
  std::vector<std::pair<std::string, uint32_t>> byNo, byFare;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    XB_ASSERT_OK(t.goTo(r));
    if (t.deleted()) continue;
    ASSERT_NE(t.getTrimmed("NO"), "") << "blank live row " << r;
    numbers->insert(t.getString("NO"));
    byNo.push_back({t.getString("NO"), r});
    char fare[24];
    std::snprintf(fare, sizeof fare, "%011lld", (long long)t.getInt("FARE"));
    if (t.getInt("FARE") > 0) byFare.push_back({fare, r});  // descending, FARE > 0
  }
  for (auto* rows : {&byNo, &byFare}) std::sort(rows->begin(), rows->end());
  std::reverse(byFare.begin(), byFare.end());
  for (auto [tagNo, rows] : {std::pair{1, &byNo}, std::pair{2, &byFare}}) {
    std::vector<uint32_t> want;
    for (const auto& e : *rows) want.push_back(e.second);
    t.setOrder(tagNo);
    EXPECT_EQ(walk(t), want) << "tag " << tagNo;
    EXPECT_EQ(t.keyCount(), uint32_t(want.size())) << "tag " << tagNo;
  }
}

TEST_P(KilledWriter, TwoAppendersKilledAtRandomLeaveNoBlankRow) {
  auto path = dir.path() / "TRIP.DBF";
  makeTrips(path, kTags, {});
  std::mt19937 gen(11);
  std::set<int> committed;
  int next = 1;
  for (int round = 0; round < 20; ++round) {
    struct Writer {
      pid_t pid;
      int fd;
    } writers[2];
    for (int w = 0; w < 2; ++w) {
      int pipefd[2];
      ASSERT_EQ(pipe(pipefd), 0);
      int first = next + w * 100000;
      writers[w].pid = fork();
      if (writers[w].pid == 0) {
        close(pipefd[0]);
        Table t;
        if (!openWriter(t, path, w)) _exit(1);
        for (int i = first;; ++i) {
          if (!t.appendBlank() || !t.setString("NO", tripNumber(i)) || !t.setInt("FARE", i % 50) ||
              !t.setMemo("NOTE", "memo " + std::to_string(i)) || !t.commit() || !t.unlock() ||
              write(pipefd[1], &i, sizeof i) != sizeof i) {
            _exit(2);
          }
        }
      }
      close(pipefd[1]);
      writers[w].fd = pipefd[0];
    }
    for (auto& w : writers) {
      // Killed at a random instant after its first commit: a loaded machine
      // may take longer than the whole wait to open the table at all.
      int v = 0;
      if (read(w.fd, &v, sizeof v) == sizeof v) committed.insert(v);
      usleep(std::uniform_int_distribution<useconds_t>(1000, 25000)(gen));
      kill(w.pid, SIGKILL);
      waitpid(w.pid, nullptr, 0);
      while (read(w.fd, &v, sizeof v) == sizeof v) committed.insert(v);
      close(w.fd);
    }
    next += 200000;
  }
  ASSERT_GT(committed.size(), 20u);
  Table t;
  XB_ASSERT_OK(t.open(path));
  std::set<std::string> numbers;
  expectTagsAgreeWithAScan(t, &numbers);
  for (int i : committed) EXPECT_TRUE(numbers.count(tripNumber(i))) << i;
  t.setOrder(1);
  for (int i : committed) {
    XB_ASSERT_OK(t.seek(tripNumber(i), false));
    ASSERT_TRUE(t.found()) << i;
    EXPECT_EQ(t.getMemo("NOTE"), "memo " + std::to_string(i));
  }
}

// A pack through the server is the server's own: a killed client does not
// cut it short, so only the folder's packer is killed here.
TEST(KilledWriter, PackLeavesTheOldTableOrTheNew) {
  TempDir dir;
  auto path = dir.path() / "TRIP.DBF";
  makeTrips(path, kTags, someTrips(3000));
  {
    Table t;
    XB_ASSERT_OK(t.open(path));
    uint32_t n = 0;
    XB_ASSERT_OK(t.deleteWhere("FARE > 2000 .or. FARE < 11", &n));
  }
  std::vector<int> live;
  for (int i = 1; i <= 3000; ++i) {
    if (i >= 11 && i <= 2000) live.push_back(i);
  }
  std::mt19937 gen(7);
  for (int round = 0; round < 6; ++round) {
    killAfter(size_t(1 + round % 3), [&](int fd) {
      Table t;
      if (!t.open(path, OpenMode::Exclusive)) return;
      for (int i = 0;; ++i) {
        if (write(fd, &i, sizeof i) != sizeof i || !t.pack()) return;
        usleep(std::uniform_int_distribution<int>(0, 3000)(gen));
      }
    });
    Table t;
    XB_ASSERT_OK(t.open(path));
    t.setOrder(1);
    ASSERT_EQ(t.keyCount(), uint32_t(live.size())) << "round " << round;
    for (size_t k = 0; k < live.size(); k += 97) {
      XB_ASSERT_OK(t.seek(tripNumber(live[k]), false));
      ASSERT_TRUE(t.found());
      EXPECT_EQ(t.getMemo("NOTE"), "memo " + std::to_string(live[k]));
    }
  }
}

}  // namespace

// A count or a seek in an order takes the index's word for the rows marked
// deleted only while this engine was the index's last writer: once another
// engine changed it (its counter moved past our note), deleted rows are
// looked for.
TEST_F(IndexFile, AnotherEnginesDeletionIsLeftOutOfTheCount) {
  {
    Table t;
    XB_ASSERT_OK(t.open(path));
    t.setOrder(1);
    ASSERT_EQ(t.keyCount(), 50u);
  }
  // Row 3 marked deleted and the index's counter moved on, as the other
  // engine's delete leaves them.
  std::string dbf = readFile(path);
  const size_t headerLength = size_t(uint8_t(dbf[8])) | size_t(uint8_t(dbf[9])) << 8;
  const size_t rowLength = size_t(uint8_t(dbf[10])) | size_t(uint8_t(dbf[11])) << 8;
  dbf[headerLength + 2 * rowLength] = '*';
  writeFile(path, dbf);
  std::string index = readFile(nsx);
  index[4] = char(uint8_t(index[4]) + 1);
  writeFile(nsx, index);

  Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  EXPECT_EQ(t.keyCount(), 49u);
  // A seek too looks at the row its key names.
  XB_ASSERT_OK(t.seek(tripNumber(3)));
  EXPECT_FALSE(t.found());
  EXPECT_EQ(t.recNo(), 4u);
  XB_ASSERT_OK(t.goTo(3));
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.recall());
  XB_ASSERT_OK(t.commit());
  EXPECT_EQ(t.keyCount(), 50u);
}

// Rows are read from a mapping of the table: a last row cut off the file
// under an open cursor (as a drop of it elsewhere leaves it, the index not
// told yet) fails its read as the file's read does, never lands as zeros.
TEST_F(IndexFile, ARowCutOffTheFileUnderACursorIsNotReadAsZeros) {
  Table t;
  XB_ASSERT_OK(t.open(path));
  XB_ASSERT_OK(t.goTo(1));
  const std::string dbf = readFile(path);
  const size_t headerLength = size_t(uint8_t(dbf[8])) | size_t(uint8_t(dbf[9])) << 8;
  const size_t rowLength = size_t(uint8_t(dbf[10])) | size_t(uint8_t(dbf[11])) << 8;
  std::filesystem::resize_file(path, headerLength + 49 * rowLength);
  EXPECT_FALSE(t.goTo(50).isOk());
}

TEST_F(IndexFile, ARebuildKilledRightAfterItsRenameLeavesNoWriterOnTheIndexItReplaced) {
  // A PC has the table and its index open; a rebuild on another PC puts its
  // new file in place (a copy of the index is what it writes for these
  // rows) and is killed before it marks the old file replaced. This PC's
  // next write must reach the index that the table's other users open.
  Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  XB_ASSERT_OK(t.seek(tripNumber(7)));
  ASSERT_TRUE(t.found());
  const std::filesystem::path rebuilt = dir.path() / "REBUILT.NSX";
  std::filesystem::copy_file(nsx, rebuilt);
  std::filesystem::rename(rebuilt, nsx);
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.setString("NO", tripNumber(777)));
  XB_ASSERT_OK(t.commit());
  XB_ASSERT_OK(t.unlock());
  const int found = inChild([&] {
    Table other;
    if (!other.open(path)) return 1;
    other.setOrder(1);
    if (!other.seek(tripNumber(777))) return 2;
    return other.found() && other.recNo() == 7 ? 0 : 3;
  });
  EXPECT_EQ(found, 0) << "1: no open, 2: no seek, 3: row 7 not found by its new key";
}

// A change that never lands (the disk refuses its take-back file) leaves
// the trees as the file holds them: a tag whose root split in it is read
// from its old root, not taken for damage and rebuilt.
TEST(IndexFileChange, ATagWhoseRootSplitInAChangeThatFailedIsReadAsTheFileHoldsIt) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "TRIP.DBF";
  std::vector<Trip> trips = someTrips(400);
  for (Trip& trip : trips) trip.fare = 0;  // none in FARE's tag yet
  makeTrips(path, kTags, trips);
  const int code = inChild([&] {
    std::vector<xb::Status> notices;
    xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
    Table t;
    if (!t.open(path) || !t.lockTable()) return 1;
    std::vector<std::pair<uint32_t, int64_t>> fares;
    for (uint32_t r = 1; r <= 400; ++r) fares.push_back({r, int64_t(r)});
    // Room for the table's and the index's own bytes, not for the take-back
    // file of a change of every row.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{std::filesystem::file_size(path) + 1024, std::filesystem::file_size(path) + 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (t.setIntEach("FARE", fares)) return 2;
    if (!t.setOrder(std::string_view("FARE")) || !t.goTop()) return 3;
    return t.eof() && notices.empty() ? 0 : 4;
  });
  EXPECT_EQ(code, 0) << "1: no open, 2: the change landed, 3: the tag unreadable, 4: rows or a rebuild";
}

// A seek right after another PC's commit finds its row, even when this PC
// read the same pages a moment before (and would find them all cached).
TEST_F(IndexFile, ASeekRightAfterAnotherPcsCommitFindsItsRow) {
  int toWriter[2], toReader[2];
  ASSERT_EQ(pipe(toWriter), 0);
  ASSERT_EQ(pipe(toReader), 0);
  constexpr int kRounds = 20;
  const pid_t pid = fork();
  if (pid == 0) {
    Table t;
    bool ok = t.open(path).isOk();
    for (int round = 0; ok && round < kRounds; ++round) {
      char c = 0;
      ok = read(toWriter[0], &c, 1) == 1;
      ok = ok && t.appendBlank() && t.setString("NO", tripNumber(100 + round)) && t.commit() &&
           t.unlock();
      ok = ok && write(toReader[1], &c, 1) == 1;
    }
    _exit(ok ? 0 : 2);
  }
  ASSERT_GT(pid, 0);
  Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  for (int round = 0; round < kRounds; ++round) {
    XB_ASSERT_OK(t.seek(tripNumber(1)));
    ASSERT_TRUE(t.found());
    char c = 'w';
    ASSERT_EQ(write(toWriter[1], &c, 1), 1);
    ASSERT_EQ(read(toReader[0], &c, 1), 1);
    XB_ASSERT_OK(t.seek(tripNumber(100 + round)));
    EXPECT_TRUE(t.found()) << "round " << round;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
