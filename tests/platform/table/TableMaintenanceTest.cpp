// Creating, packing, zapping and copying tables, and the files as other
// dBASE readers see them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <tuple>

using namespace std::string_literals;

#include "TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/ScanProgress.h"

using namespace tabletest;
using xb::OpenMode;
using xb::StatusCode;
using xb::Table;

namespace {

std::string bytesOf(const std::filesystem::path& p) { return readFile(p); }

// Creates an empty table and checks its raw bytes instead of reopening it through Table, so a
// mistake shared by the engine's writer and reader would still show.
TEST(TableCreate, WritesAStandardHeader) {
  TempDir dir;
  auto path = dir.path() / "TRIP.DBF";
  XB_ASSERT_OK(xb::createTable(path, tripLayout(), 10));
  std::string b = bytesOf(path);
  // A 32-byte prologue, six 32-byte field descriptors, the header terminator and the end-of-file
  // mark: 226 bytes. The header length checked below is 225 because it leaves out the end mark.
  ASSERT_EQ(b.size(), 32u + 6 * 32 + 1 + 1);
  EXPECT_EQ(uint8_t(b[0]), 0xE5);                     // with memo fields
  EXPECT_EQ(uint8_t(b[29]), 0x79);                     // Korean code page
  EXPECT_EQ(b.substr(4, 4), std::string(4, '\0'));     // no rows
  EXPECT_EQ(uint8_t(b[8]) | uint8_t(b[9]) << 8, 225);  // header length
  // The leading 1 is the deleted flag that precedes the fields of each row, so the row length is
  // 53, not 52.
  EXPECT_EQ(uint8_t(b[10]), 1 + 10 + 10 + 5 + 10 + 7 + 10);
  // The s suffix keeps the NUL inside the literal, so the name's terminator is compared along with
  // its two letters.
  EXPECT_EQ(b.substr(32, 3), "NO\0"s.substr(0, 3));
  EXPECT_EQ(b[32 + 11], 'C');
  // FARE is the fifth field, so its descriptor starts at 32 + 4 * 32 = 160, and its type letter is
  // 11 bytes into it.
  EXPECT_EQ(b[32 + 4 * 32 + 11], 'N');
  EXPECT_EQ(b[224], '\x0D');
  EXPECT_EQ(b.back(), '\x1A');
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "TRIP.SMT"));
  // The table has a memo field but no tag yet: creation makes the memo file at once and no index
  // file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "TRIP.NSX"));
}

TEST(TableCreate, RefusesBadLayoutsAndWritesNothing) {
  TempDir dir;
  auto path = dir.path() / "BAD.DBF";
  struct Case {
    xb::Layout layout;
    int capacity;
  } cases[] = {
      {tripLayout(), 5},                          // over capacity
      {{{"A", 'C', 0, 0}}, 5},                    // zero width
      {{{"A", 'C', 255, 0}}, 5},                  // too wide
      {{{"A", 'X', 5, 0}}, 5},                    // unknown type
      {{{"A", 'C', 5, 0}, {"a", 'N', 5, 0}}, 5},  // duplicate
      {{{"TOOLONGNAME", 'C', 5, 0}}, 5},          // name over 10
      {{{"N", 'N', 5, 4}}, 5},                    // decimals too many
      {{}, 5},
  };
  // All cases share one path, so a file left behind by a refused layout would also fail the cases
  // after it.
  for (const auto& c : cases) {
    xb::Status s = xb::createTable(path, c.layout, c.capacity);
    EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
    EXPECT_FALSE(s.message().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// 221 character fields and one numeric field make 222, under the capacity of 250. Writing the last
// two shows that field offsets stay right far into the row.
TEST(TableCreate, HoldsMoreThan128FieldsAndDecimals) {
  TempDir dir;
  auto path = dir.path() / "M202403.DBF";
  xb::Layout layout;
  for (int i = 0; i < 221; ++i) layout.push_back({"F" + std::to_string(i), 'C', 5, 0});
  layout.push_back({"KM", 'N', 8, 1});
  XB_ASSERT_OK(xb::createTable(path, layout, 250));
  Table t;
  XB_ASSERT_OK(t.open(path));
  EXPECT_EQ(t.fieldCount(), 222);
  XB_ASSERT_OK(t.appendBlank());
  XB_ASSERT_OK(t.setString("F220", "LAST"));
  // -12.25 is exact in binary, so rounding to one decimal is a true tie. The expected text takes
  // the even digit, -12.2 and not -12.3, padded on the left to eight places.
  XB_ASSERT_OK(t.setDouble("KM", -12.25));
  XB_ASSERT_OK(t.unlock());
  t.close();
  XB_ASSERT_OK(t.open(path));
  XB_ASSERT_OK(t.goTop());
  EXPECT_EQ(t.getTrimmed("F220"), "LAST");
  EXPECT_EQ(t.getString("KM"), "   -12.2");
  EXPECT_DOUBLE_EQ(t.getDouble("KM"), -12.2);
}

class TablePack : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    std::vector<Trip> trips;
    for (int i = 1; i <= 40; ++i) {
      char no[11];
      // 41 is prime, so i * 7 % 41 gives each number from 1 to 40 once, out of file order: row 1
      // gets 7, row 6 gets 1. With unique numbers neither tag has equal keys, and the order of a
      // walk is fully determined.
      std::snprintf(no, sizeof no, "%10d", (i * 7) % 41);
      trips.push_back(
          {no, "2024.03.01", "09:00", "D" + std::to_string(i % 3), i,
           i % 4 == 0 ? std::string() : cp949::fromUtf8Lossy("메모 ") + std::to_string(i)});
    }
    makeTrips(path, {{"NO", "NO", "", false, false}, {"DRV", "DRV+NO", "", true, false}}, trips);
  }
  TempDir dir;
  std::filesystem::path path;
};

TEST_F(TablePack, KeepsMemosAndOrderAndCompactsTheMemoFile) {
  {
    Table t;
    XB_ASSERT_OK(t.open(path));
    // Rewriting memos leaves their old blocks unused until the pack.
    for (uint32_t r = 1; r <= 40; r += 5) {
      XB_ASSERT_OK(t.goTo(r));
      XB_ASSERT_OK(t.lock());
      XB_ASSERT_OK(t.setMemo("NOTE", t.getMemo("NOTE") + " v2"));
      XB_ASSERT_OK(t.unlock());
    }
    uint32_t n = 0;
    XB_ASSERT_OK(t.deleteWhere("FARE > 30 .or. FARE < 3", &n));
    // Fares equal the row numbers: 31 to 40 are ten rows, 1 and 2 are two more, which leaves 28 of
    // the 40.
    EXPECT_EQ(n, 12u);
  }
  // Opens its own cursor on each call and drops it on return, so the first call leaves no shared
  // open in the way of the exclusive one below.
  auto expected = [&] {
    std::vector<std::pair<std::string, std::string>> rows;
    Table t;
    EXPECT_TRUE(t.open(path).isOk());
    t.setOrder(2);
    EXPECT_TRUE(t.goTop().isOk());
    for (; !t.eof(); (void)t.skip(1)) rows.push_back({t.getString("NO"), t.getMemo("NOTE")});
    return rows;
  };
  auto before = expected();
  ASSERT_EQ(before.size(), 28u);
  // Taken after the deletes: those only mark rows, so the memos of the 12 deleted rows still count
  // towards this size.
  auto memoSize = std::filesystem::file_size(dir.path() / "TRIP.SMT");
  Table ex;
  XB_ASSERT_OK(ex.open(path, OpenMode::Exclusive));
  XB_ASSERT_OK(ex.pack());
  EXPECT_EQ(ex.recCount(), 28u);
  // The exclusive use has to end before expected() can open the table again.
  ex.close();
  EXPECT_EQ(expected(), before);
  EXPECT_LT(std::filesystem::file_size(dir.path() / "TRIP.SMT"), memoSize);
  Table t;
  XB_ASSERT_OK(t.open(path));
  t.setOrder(1);
  EXPECT_EQ(t.keyCount(), 28u);
}

TEST_F(TablePack, ZapEmptiesAndNeedsExclusiveUse) {
  Table t;
  XB_ASSERT_OK(t.open(path));
  // Under a shared open all three calls must be refused; the exclusive open further down is what
  // lets zap through.
  EXPECT_EQ(t.zap().code(), StatusCode::NotExclusive);
  EXPECT_EQ(t.pack().code(), StatusCode::NotExclusive);
  EXPECT_EQ(t.indexTag({"X", "NO", "", false, false}).code(), StatusCode::NotExclusive);
  t.close();
  XB_ASSERT_OK(t.open(path, OpenMode::Exclusive));
  XB_ASSERT_OK(t.zap());
  EXPECT_EQ(t.recCount(), 0u);
  EXPECT_TRUE(t.eof());
  XB_ASSERT_OK(t.appendBlank());
  XB_ASSERT_OK(t.setString("NO", "         5"));
  XB_ASSERT_OK(t.unlock());
  t.close();
  XB_ASSERT_OK(t.open(path));
  // Still two tags: the refused indexTag added none, and zap emptied the tags without dropping
  // them.
  EXPECT_EQ(t.tagCount(), 2);
  t.setOrder(1);
  XB_ASSERT_OK(t.seek("         5"));
  EXPECT_TRUE(t.found());
  // Row 30 held number 5 before the zap (30 * 7 % 41 = 5), so a count of one shows that its old
  // key is gone and only the new row is indexed.
  EXPECT_EQ(t.keyCount(), 1u);
}

TEST_F(TablePack, CopyFileMakesAnIndependentTable) {
  Table t;
  XB_ASSERT_OK(t.open(path));
  auto target = dir.path() / "COPY.DBF";
  XB_ASSERT_OK(t.copyFile(target));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "COPY.NSX"));
  Table c;
  XB_ASSERT_OK(c.open(target));
  EXPECT_EQ(c.recCount(), 40u);
  XB_ASSERT_OK(c.goTo(2));
  EXPECT_EQ(c.getMemo("NOTE"), cp949::fromUtf8Lossy("메모 ") + "2");
}

// Rows wide enough (about 4 KB) that 2,500 of them fill three chunks of the
// engine's row walk: pack and copy stream through their new files a chunk
// at a time and must lose nothing at the chunk borders.
TEST(TableLarge, PackAndCopyKeepEveryRowAndMemoAcrossChunks) {
  TempDir dir;
  auto path = dir.path() / "WIDE.DBF";
  xb::Layout layout = {{"NO", 'C', 10, 0}, {"NOTE", 'M', 10, 0}};
  // Sixteen pads of 250 bytes, the two fields of ten and the deleted flag give rows of 4,021
  // bytes, about 10 MB for the whole table.
  for (int i = 0; i < 16; ++i) layout.push_back({"PAD" + std::to_string(i), 'C', 250, 0});
  XB_ASSERT_OK(xb::createTable(path, layout, 20));
  constexpr int kRows = 2500;
  auto memoOf = [](int i) { return i % 3 == 0 ? std::string() : "memo " + std::to_string(i); };
  {
    Table t;
    XB_ASSERT_OK(t.open(path, OpenMode::Exclusive));
    XB_ASSERT_OK(t.indexTag({"NO", "NO", "", false, false}));
    for (int i = 1; i <= kRows; ++i) {
      XB_ASSERT_OK(t.appendBlank());
      XB_ASSERT_OK(t.setString("NO", tripNumber(i)));
      // PAD15 is the last field, so its text shows whether a row arrived whole up to its end.
      XB_ASSERT_OK(t.setString("PAD15", "end " + std::to_string(i)));
      if (!memoOf(i).empty()) {
        XB_ASSERT_OK(t.setMemo("NOTE", memoOf(i)));
      }
      if (i % 7 == 0) {
        XB_ASSERT_OK(t.deleteRecord());
      }
      XB_ASSERT_OK(t.unlock());
    }
  }
  // Every row of `t`, in natural order, as its number, deleted flag and memo.
  auto rowsOf = [](Table& t) {
    std::vector<std::tuple<std::string, bool, std::string, std::string>> rows;
    // Goes by record number up to recCount, which includes deleted rows; a walk with skip would
    // pass over them.
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      EXPECT_TRUE(t.goTo(r).isOk());
      rows.emplace_back(t.getString("NO"), t.deleted(), t.getMemo("NOTE"), t.getTrimmed("PAD15"));
    }
    return rows;
  };
  std::vector<std::tuple<std::string, bool, std::string, std::string>> all, live;
  for (int i = 1; i <= kRows; ++i) {
    all.emplace_back(tripNumber(i), i % 7 == 0, memoOf(i), "end " + std::to_string(i));
    // Every seventh row is deleted, 357 in all, so live holds 2,143 of the 2,500 rows.
    if (!std::get<1>(all.back())) live.push_back(all.back());
  }

  Table t;
  XB_ASSERT_OK(t.open(path, OpenMode::Exclusive));
  auto copy = dir.path() / "COPY.DBF";
  // Copied before the pack, so the copy must keep the deleted rows with their flags; it is
  // compared with all, the packed table with live.
  XB_ASSERT_OK(t.copyFile(copy));
  std::vector<std::pair<uint32_t, uint32_t>> reports;  // done, total
  {
    xb::ScanProgressScope scanning(
        [&](uint32_t done, uint32_t total) { reports.emplace_back(done, total); });
    XB_ASSERT_OK(t.pack());
  }
  // The pack tells a waiting window its progress chunk by chunk, to the end.
  ASSERT_GE(reports.size(), 3u);
  for (size_t i = 1; i < reports.size(); ++i) {
    // The count must rise strictly while the total stays the same. Where the total changes, the
    // pair is not compared, so the count may start over there.
    if (reports[i].second == reports[i - 1].second) {
      EXPECT_GT(reports[i].first, reports[i - 1].first);
    }
  }
  EXPECT_EQ(reports.back().first, reports.back().second);
  EXPECT_EQ(rowsOf(t), live);
  t.setOrder(1);
  EXPECT_EQ(t.keyCount(), live.size());
  Table c;
  XB_ASSERT_OK(c.open(copy));
  EXPECT_EQ(rowsOf(c), all);
}

TEST(TableFiles, AnIndependentDbaseReaderReadsTheRows) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed";
  }
  TempDir dir;
  auto path = dir.path() / "TRIP.DBF";
  // -25 tests the sign, 1234567 fills all seven places of FARE, and the Korean driver name tests
  // the code page.
  makeTrips(path, {},
            {{"         1", "2024.03.01", "09:00", cp949::fromUtf8Lossy("김기사"), -25, "x"},
             {"        22", "2024.03.02", "10:00", "LEE", 1234567, ""}});
  {
    Table t;
    XB_ASSERT_OK(t.open(path));
    XB_ASSERT_OK(t.goTo(2));
    XB_ASSERT_OK(t.lock());
    XB_ASSERT_OK(t.deleteRecord());
    XB_ASSERT_OK(t.unlock());
  }
  auto script = dir.path() / "read.py";
  // parseM hands back the raw memo field, so the reader needs no memo file. load=True fills both
  // lists at once, which lets the script count live and deleted rows and index into them.
  writeFile(script,
            "import dbfread, sys\n"
            "class Parser(dbfread.FieldParser):\n"
            "    def parseM(self, field, data):\n"
            "        return data\n"
            "t = dbfread.DBF(sys.argv[1], encoding='cp949', ignore_missing_memofile=True,"
            " parserclass=Parser, load=True)\n"
            "print(len(t.records), len(t.deleted))\n"
            "r = t.records[0]\n"
            "print(r['NO'], r['DRV'], r['FARE'], r['DAY'])\n"
            "print(t.deleted[0]['FARE'])\n");
  // Errors go to the same file as the output, so a failing script's traceback appears in the
  // assertion's message.
  std::string cmd = "/usr/bin/python3 " + script.string() + " " + path.string() + " > " +
                    (dir.path() / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(dir.path() / "out.txt");
  // One live and one deleted row, then the live row's values, then the deleted row's fare. The
  // number keeps its leading blanks, as NO is right-aligned text.
  EXPECT_EQ(readFile(dir.path() / "out.txt"), "1 1\n         1 김기사 -25 2024.03.01\n1234567\n");
}

}  // namespace
