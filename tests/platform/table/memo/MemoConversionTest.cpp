// Tables of the earlier memo layout converted once at their open, with a
// kill at every step of the conversion.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "table/TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/FileHandle.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/TableReplace.h"

using namespace tabletest;
using xb::OpenMode;
using xb::Table;

namespace {

const std::vector<xb::TagDef> kTags = {{"NO", "NO", "", false, false}};

struct Row {
  int no;
  std::string note;
  bool deleted;
};

std::vector<Row> rows() {
  return {{1, "memo one", false},
          {2, "", false},
          {3, std::string(200, 'L') + "end", false},
          {4, cp949::fromUtf8Lossy("지워진 줄의 메모"), true},
          {5, cp949::fromUtf8Lossy("줄바꿈\r\n두번째 줄"), false}};
}

const size_t kNoteOffset = 1 + 10 + 10 + 5 + 10 + 7;

// A table as the earlier builds wrote it: version 0x03, memo fields holding
// block numbers as digits, the memo file "PELMSMT" with "MEMO" entries.
void writeEarlierTable(const std::filesystem::path& dbf) {
  std::vector<Trip> trips;
  for (const Row& r : rows()) trips.push_back({tripNumber(r.no), "2024.03.01", "09:00", "D", r.no, ""});
  makeTrips(dbf, kTags, trips);
  std::string d = readFile(dbf);
  d[0] = char(0x03);
  const std::string stamp = d.substr(16, 8);
  std::string m = std::string("PELMSMT\x1A", 8) + std::string("\x01\0\0\0\x10\0\0\0", 8) + stamp +
                  std::string(8, '\0');
  const size_t headerLength = 32 * 7 + 1, rowLength = kNoteOffset + 10;
  const std::vector<Row> all = rows();
  for (size_t i = 0; i < all.size(); ++i) {
    const Row& r = all[i];
    char* row = d.data() + headerLength + i * rowLength;
    if (r.deleted) row[0] = '*';
    std::memset(row + kNoteOffset, ' ', 10);
    if (r.note.empty()) continue;
    const std::string block = std::to_string(m.size() / 16);
    std::memcpy(row + kNoteOffset + 10 - block.size(), block.data(), block.size());
    const uint32_t n = uint32_t(r.note.size());
    m += "MEMO" + std::string(reinterpret_cast<const char*>(&n), 4) + r.note;
    m.resize((m.size() + 15) / 16 * 16, '\0');
  }
  writeFile(dbf, d);
  writeFile(xb::siblingFile(dbf, "SMT"), m);
}

// The table holds every row and memo it had, in the new layout.
void expectConverted(const std::filesystem::path& dbf) {
  Table t;
  XB_ASSERT_OK(t.open(dbf));
  ASSERT_EQ(t.recCount(), rows().size());
  for (const Row& r : rows()) {
    XB_ASSERT_OK(t.goTo(uint32_t(r.no)));
    EXPECT_EQ(t.getString("NO"), tripNumber(r.no));
    EXPECT_EQ(t.deleted(), r.deleted) << r.no;
    std::string memo;
    XB_EXPECT_OK(t.readMemo("NOTE", &memo));
    EXPECT_EQ(memo, r.note) << r.no;
  }
  // The tags were made anew for the new file.
  ASSERT_TRUE(t.setOrder(std::string_view("NO")));
  XB_ASSERT_OK(t.seek(tripNumber(5)));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(uint8_t(readFile(dbf).at(0)), 0xE5);
  EXPECT_EQ(readFile(xb::siblingFile(dbf, "SMT")).substr(8, 8), std::string("SIxMemo\0", 8));
  EXPECT_FALSE(std::filesystem::exists(xb::memoAside(xb::siblingFile(dbf, "SMT"))));
}

TEST(MemoConversion, TheOpenConvertsAnEarlierTableOnceKeepingEveryMemo) {
  TempDir dir;
  const auto dbf = dir / "TRIP.DBF";
  writeEarlierTable(dbf);
  expectConverted(dbf);
  // Converted once: a second open leaves the files as they are.
  const std::string dbfBytes = readFile(dbf), memoBytes = readFile(dir / "TRIP.SMT");
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf));
  }
  EXPECT_EQ(readFile(dbf), dbfBytes);
  EXPECT_EQ(readFile(dir / "TRIP.SMT"), memoBytes);
}

TEST(MemoConversion, AMemoFieldOfAnotherWidthIsToldDamagedAndLeftAsItIs) {
  TempDir dir;
  const auto dbf = dir / "TRIP.DBF";
  writeEarlierTable(dbf);
  // NOTE, the sixth field, four bytes wide instead of ten; the row length
  // in the header agrees, so only the memo width is wrong.
  std::string d = readFile(dbf);
  d[32 + 32 * 5 + 16] = char(4);
  const uint16_t rowLength = uint16_t(kNoteOffset + 4);
  std::memcpy(d.data() + 10, &rowLength, 2);
  writeFile(dbf, d);
  const std::string memoBytes = readFile(dir / "TRIP.SMT");
  Table t;
  const xb::Status s = t.open(dbf);
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_EQ(readFile(dbf), d);
  EXPECT_EQ(readFile(dir / "TRIP.SMT"), memoBytes);
}

TEST(MemoConversion, WaitsForTheTableToItselfAndTellsWhoHasIt) {
  TempDir dir;
  const auto dbf = dir / "TRIP.DBF";
  writeEarlierTable(dbf);
  const std::string before = readFile(dbf);
  {
    xb::FileHandle other;
    HeldByChild user([&] {
      return xb::FileHandle::open(dbf, false, &other).isOk() &&
             xb::locks::tryLock(other.fd(), xb::locks::kOpenLock, 1, xb::locks::Kind::Shared);
    });
    ASSERT_TRUE(user.held());
    Table t;
    EXPECT_EQ(t.open(dbf).code(), xb::StatusCode::NotExclusive);
    EXPECT_EQ(readFile(dbf), before);
  }
  expectConverted(dbf);
}

namespace kill {
int target = 0;
int reached = 0;
void hook(xb::ReplaceStep) {
  if (++reached == target) raise(SIGKILL);
}
}  // namespace kill

// Between two steps the folder holds one complete set: the earlier one, or
// the new .DBF with its memo file in place or aside.
void expectOneCompleteSet(const std::filesystem::path& dbf) {
  const std::filesystem::path smt = xb::siblingFile(dbf, "SMT");
  const std::string d = readFile(dbf);
  if (uint8_t(d.at(0)) == 0x03) {
    EXPECT_EQ(readFile(smt).substr(0, 8), std::string("PELMSMT\x1A", 8));
    return;
  }
  ASSERT_EQ(uint8_t(d.at(0)), 0xE5);
  const std::filesystem::path aside = xb::memoAside(smt);
  const std::string m = readFile(std::filesystem::exists(aside) ? aside : smt);
  EXPECT_EQ(m.substr(8, 8), std::string("SIxMemo\0", 8));
  EXPECT_EQ(m.substr(16, 8), d.substr(16, 8)) << "the memo file names the new table";
}

TEST(MemoConversion, AKillAtAnyStepLeavesOneCompleteSetThatTheNextOpenFinishes) {
  bool finished = false;
  int kills = 0;
  for (int step = 1; step <= 10 && !finished; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    TempDir dir;
    const auto dbf = dir / "TRIP.DBF";
    writeEarlierTable(dbf);
    const int code = inChild([&] {
      kill::target = step;
      kill::reached = 0;
      xb::setReplaceStepHook(kill::hook);
      Table t;
      return t.open(dbf).isOk() ? 0 : 1;
    });
    finished = code == 0;
    if (!finished) {
      ASSERT_EQ(code, 128 + SIGKILL);
    }
    kills += !finished;
    expectOneCompleteSet(dbf);
    expectConverted(dbf);
  }
  EXPECT_TRUE(finished) << "the conversion passed more steps than the test kills at";
  // Rows written, the new .DBF complete, renamed, the memo file renamed.
  EXPECT_GE(kills, 4);
}

}  // namespace
