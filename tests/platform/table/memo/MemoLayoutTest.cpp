// The .SMT memo layout as files written here hold it, read back by a small
// decoder of its own; memo files missing, cut short, foreign or holding
// values of other kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "table/TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/FileHandle.h"
#include "platform/table/memo/MemoFormat.h"

using namespace tabletest;
using xb::OpenMode;
using xb::Table;

namespace {

// Writes tables through the engine, then reads the raw .DBF and .SMT bytes back with a decoder
// that shares no code with the engine, so one mistake cannot hide on both sides. The decoder walks
// the field descriptors, follows each row's memo reference into 16-byte blocks and checks bounds
// and overlaps on the way. The damage tests start from a sound two-row table, alter its files on
// disk and check what the open or the memo read reports, and what stays unchanged on disk.
uint32_t le(const std::string& bytes, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes.at(at + size_t(i)));
  return v;
}

// One table's rows and memo texts, decoded from the bytes alone: every
// check of the layout fails the test where it is broken.
struct Decoded {
  uint8_t version = 0;
  std::vector<bool> deleted;
  std::vector<std::map<std::string, std::string>> memos;  // field -> text
};

// Checks with EXPECT, since ASSERT cannot return from a function that yields a value. A broken
// rule therefore fails the test but decoding goes on, and a read beyond the bytes throws through
// at() or substr().
Decoded decodeIndependently(const std::filesystem::path& dbf, const std::filesystem::path& smt) {
  Decoded out;
  const std::string d = readFile(dbf);
  out.version = uint8_t(d.at(0));
  const uint32_t rows = le(d, 4, 4), headerLength = le(d, 8, 2), rowLength = le(d, 10, 2);
  struct Memo {
    std::string name;
    size_t offset;
  };
  std::vector<Memo> memoFields;
  // Starts at 1 because byte 0 of each row is the deletion mark. The widths are then added up, so
  // the sum must equal the row length in the header: for the TRIP table 1+10+10+5+10+7+10 = 53.
  size_t offset = 1;
  for (size_t at = 32; uint8_t(d.at(at)) != 0x0D; at += 32) {
    std::string name(d.data() + at, strnlen(d.data() + at, 11));
    if (d.at(at + 11) == 'M') {
      EXPECT_EQ(uint8_t(d.at(at + 16)), 10) << name;
      memoFields.push_back({name, offset});
    }
    offset += uint8_t(d.at(at + 16));
  }
  EXPECT_EQ(offset, rowLength);
  const std::string m = memoFields.empty() ? std::string() : readFile(smt);
  uint32_t nextFree = 0;
  if (!memoFields.empty()) {
    EXPECT_GE(m.size(), 512u);
    nextFree = le(m, 0, 4);
    EXPECT_EQ(le(m, 4, 4), 16u);
    EXPECT_EQ(std::string(m.data() + 8, 8), std::string("SIxMemo\0", 8));
    EXPECT_GE(nextFree, 32u);
    // The file may end before the last block in use is filled up, hence "at least" and not
    // "equal".
    EXPECT_GE(uint64_t(nextFree) * 16, m.size()) << "blocks in use beyond the next free one";
  }
  std::vector<std::pair<uint32_t, uint32_t>> taken;  // [first, end) blocks
  for (uint32_t r = 0; r < rows; ++r) {
    const size_t at = headerLength + size_t(r) * rowLength;
    out.deleted.push_back(d.at(at) == '*');
    std::map<std::string, std::string> texts;
    for (const Memo& f : memoFields) {
      const std::string field = d.substr(at + f.offset, 10);
      const uint32_t type = le(field, 0, 2), length = le(field, 2, 4), block = le(field, 6, 4);
      // Block 0 lies in the header, so it can stand for "no memo"; all ten bytes must then be
      // zero, not only the block number.
      if (block == 0) {
        EXPECT_EQ(field, std::string(10, '\0')) << "row " << r + 1 << " " << f.name;
        texts[f.name] = "";
        continue;
      }
      EXPECT_EQ(type, 1u);
      // The 512-byte header takes up blocks 0 to 31, so the first block a memo can have is 32.
      EXPECT_GE(block, 32u);
      // Rounds up to whole blocks: 15 or 16 bytes take one block, 17 take two, 300 take 19.
      const uint32_t end = block + (length + 15) / 16;
      EXPECT_LE(end, nextFree);
      EXPECT_LE(uint64_t(block) * 16 + length, m.size());
      // The ranges are half-open, so a memo may begin in the very block where another one ends.
      for (auto [first, last] : taken) EXPECT_TRUE(end <= first || block >= last) << "overlap";
      taken.emplace_back(block, end);
      texts[f.name] = m.substr(size_t(block) * 16, length);
    }
    out.memos.push_back(texts);
  }
  return out;
}

TEST(MemoLayout, ATableWrittenHereFollowsTheSharedLayout) {
  TempDir dir;
  const auto dbf = dir / "TRIP.DBF";
  const std::string hangul = cp949::fromUtf8Lossy("단골 고객, 정문 앞");
  // The lengths 15, 16 and 17 lie on both sides of the 16-byte block edge, where a rounding
  // mistake would show as an overlap or a cut text.
  const std::vector<std::string> notes = {"",
                                          "x",
                                          std::string(15, 'a'),
                                          std::string(16, 'b'),
                                          std::string(17, 'c'),
                                          std::string(300, 'd'),
                                          hangul,
                                          "line\r\nnext"};
  makeTrips(dbf, {}, {});
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf, OpenMode::Exclusive));
    for (size_t i = 0; i < notes.size(); ++i) {
      appendTrip(t, {tripNumber(int(i + 1)), "2024.03.01", "09:00", "D", int64_t(i), notes[i]});
    }
    // A rewritten memo gets new blocks; a deleted row keeps its memo.
    XB_ASSERT_OK(t.goTo(2));
    XB_ASSERT_OK(t.setMemo("NOTE", "rewritten"));
    XB_ASSERT_OK(t.commit());
    XB_ASSERT_OK(t.goTo(3));
    XB_ASSERT_OK(t.deleteRecord());
  }
  // Read only after the inner scope has ended the Table's life, so the bytes are those left once
  // the table is closed.
  Decoded got = decodeIndependently(dbf, dir / "TRIP.SMT");
  EXPECT_EQ(got.version, 0xE5);
  ASSERT_EQ(got.memos.size(), notes.size());
  std::vector<std::string> expected = notes;
  expected[1] = "rewritten";
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(got.memos[i]["NOTE"], expected[i]) << "row " << i + 1;
    EXPECT_EQ(got.deleted[i], i == 2);
  }

  // The pack leaves the same layout, the deleted row gone.
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf, OpenMode::Exclusive));
    XB_ASSERT_OK(t.pack());
  }
  got = decodeIndependently(dbf, dir / "TRIP.SMT");
  // Index 2 is row 3, the deleted one; after the pack the former row 4 is row 3, so the remaining
  // texts must match in their old order.
  expected.erase(expected.begin() + 2);
  ASSERT_EQ(got.memos.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got.memos[i]["NOTE"], expected[i]);
}

TEST(MemoLayout, ATableWithoutMemoFieldsHasVersionThreeAndNoMemoFile) {
  TempDir dir;
  XB_ASSERT_OK(xb::createTable(dir / "PLAIN.DBF", {{"NO", 'C', 10, 0}}, 5));
  EXPECT_EQ(uint8_t(readFile(dir / "PLAIN.DBF").at(0)), 0x03);
  EXPECT_FALSE(std::filesystem::exists(dir / "PLAIN.SMT"));
}

class MemoFileDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTrips(dbf, {}, {{tripNumber(1), "2024.03.01", "09:00", "D", 1, "first memo"},
                        {tripNumber(2), "2024.03.01", "09:00", "D", 2, std::string(100, 'z')}});
  }
  // Must stay declared before the two paths: members are initialised in this order, and both paths
  // are built from it.
  TempDir dir;
  std::filesystem::path dbf = dir / "TRIP.DBF";
  std::filesystem::path smt = dir / "TRIP.SMT";
};

TEST_F(MemoFileDamage, AMissingMemoFileStopsTheOpenAndIsNotMade) {
  std::filesystem::remove(smt);
  Table t;
  xb::Status s = t.open(dbf);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(s.message().contains(QStringLiteral("메모 파일이 없습니다"))) << s.message().toStdString();
  EXPECT_TRUE(s.message().contains(QStringLiteral("TRIP.SMT")));
  EXPECT_FALSE(std::filesystem::exists(smt));
}

TEST_F(MemoFileDamage, AMemoFileCutShortIsToldPerMemoAndNothingIsWritten) {
  const std::string whole = readFile(smt);
  // The second memo loses its tail; the first stays whole.
  writeFile(smt, whole.substr(0, whole.size() - 40));
  const auto sizeBefore = std::filesystem::file_size(smt);
  std::vector<xb::Status> told;
  xb::setMemoFaultHandler([&](const xb::Status& s) { told.push_back(s); });
  Table t;
  XB_ASSERT_OK(t.open(dbf));
  XB_ASSERT_OK(t.goTo(1));
  EXPECT_EQ(t.getMemo("NOTE"), "first memo");
  EXPECT_TRUE(told.empty());
  XB_ASSERT_OK(t.goTo(2));
  // Filled beforehand so that a read which fails without touching the text would be noticed.
  std::string text = "not cleared";
  xb::Status s = t.readMemo("NOTE", &text);
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(s.message().contains(QStringLiteral("메모를 읽을 수 없습니다")));
  EXPECT_TRUE(s.message().contains(QStringLiteral("TRIP.SMT")));
  // What the file still holds of it (72 of 100 bytes), for a run that
  // salvages it; the program shows it blank.
  EXPECT_EQ(text, std::string(72, 'z'));
  EXPECT_EQ(t.getMemo("NOTE"), "");
  // The failed readMemo and the getMemo after it bring one report in all, not one each.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].code(), xb::StatusCode::Corrupt);
  // The handler refers to the local vector above, so it is taken out before that vector is gone.
  xb::setMemoFaultHandler(nullptr);
  t.close();
  EXPECT_EQ(std::filesystem::file_size(smt), sizeBefore);
}

TEST_F(MemoFileDamage, AHeaderCutShortOrNotAMemoFileStopsTheOpen) {
  // One case is too short to hold the 512-byte header, the other long enough but without the
  // signature. Both strings are built before the first pass overwrites the file.
  for (const std::string& bytes : {readFile(smt).substr(0, 100), std::string(600, 'x')}) {
    writeFile(smt, bytes);
    Table t;
    xb::Status s = t.open(dbf);
    EXPECT_EQ(s.code(), xb::StatusCode::Corrupt) << s.message().toStdString();
    EXPECT_TRUE(s.message().contains(QStringLiteral("TRIP.SMT"))) << s.message().toStdString();
    EXPECT_EQ(readFile(smt), bytes);
  }
}

TEST_F(MemoFileDamage, TheMemoFileOfAnotherTableIsRefused) {
  TempDir other;
  makeTrips(other / "TRIP.DBF", {}, {{tripNumber(9), "2024.03.01", "09:00", "D", 9, "not yours"}});
  // The copied file is sound in itself, so only its tie to the table can give it away.
  std::filesystem::copy_file(other / "TRIP.SMT", smt,
                             std::filesystem::copy_options::overwrite_existing);
  Table t;
  xb::Status s = t.open(dbf);
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(s.message().contains(QStringLiteral("이 테이블의 것이 아닙니다")))
      << s.message().toStdString();
  EXPECT_TRUE(s.message().contains(QStringLiteral("TRIP.SMT")));
}

// A value of another kind as another engine stores it: type 3, 8 bytes.
TEST_F(MemoFileDamage, AValueOfAnotherKindShowsBlankAndIsKeptUntilEdited) {
  const std::string value("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  {
    // Put it in the memo file the way any appender does, and point row 1 at it.
    std::string m = readFile(smt);
    // Counts on the file ending at a block edge: 640 bytes would make the new block 40. The value
    // and its eight zero bytes fill exactly that block, so the next free one is 41.
    const uint32_t block = uint32_t(m.size() / 16);
    m += value + std::string(8, '\0');
    const uint32_t next = block + 1;
    // The next free block stands in the first four header bytes. Without raising it, a later
    // append could take the block just filled.
    std::memcpy(m.data(), &next, 4);
    writeFile(smt, m);
    std::string d = readFile(dbf);
    // The header is 32 bytes, six descriptors of 32 and one end byte, 225 in all; NOTE begins 43
    // bytes into the row, at offset 268.
    const size_t field = 32 * 7 + 1 + (1 + 10 + 10 + 5 + 10 + 7);  // row 1's NOTE
    xb::encodeMemoRef({3, uint32_t(value.size()), block}, d.data() + field);
    writeFile(dbf, d);
  }
  // Opens the table anew on each call, so it returns the row as stored. The open is exclusive, so
  // no other Table may have the file open at that moment.
  auto rowOne = [&] {
    Table t;
    EXPECT_TRUE(t.open(dbf, OpenMode::Exclusive).isOk());
    EXPECT_TRUE(t.goTo(1).isOk());
    return t.rowBytes();
  };
  const std::string before = rowOne();
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf, OpenMode::Exclusive));
    XB_ASSERT_OK(t.goTo(1));
    std::string text = "x";
    XB_EXPECT_OK(t.readMemo("NOTE", &text));
    EXPECT_EQ(text, "");
    // Saved back as shown: nothing changes.
    XB_ASSERT_OK(t.setMemo("NOTE", ""));
    // Changing another field gives the commit a row to write, so the memo reference has to survive
    // a real save.
    XB_ASSERT_OK(t.setString("DRV", "E"));
    XB_ASSERT_OK(t.commit());
    // The pack carries it with its kind.
    XB_ASSERT_OK(t.pack());
  }
  const std::string after = rowOne();
  xb::MemoRef was = xb::decodeMemoRef(before.substr(1 + 10 + 10 + 5 + 10 + 7, 10));
  xb::MemoRef now = xb::decodeMemoRef(after.substr(1 + 10 + 10 + 5 + 10 + 7, 10));
  EXPECT_EQ(now.type, 3);
  EXPECT_EQ(now.length, value.size());
  // Looked up through the new reference, because the pack may move the value to another block; its
  // kind, length and bytes must stay the same.
  EXPECT_EQ(readFile(smt).substr(size_t(now.block) * 16, value.size()), value);
  // Makes sure the planted reference was of type 3 to begin with; otherwise the checks above would
  // prove nothing about keeping the kind.
  EXPECT_EQ(was.type, 3);
  // Edited by the operator: it becomes text.
  {
    Table t;
    XB_ASSERT_OK(t.open(dbf, OpenMode::Exclusive));
    XB_ASSERT_OK(t.goTo(1));
    XB_ASSERT_OK(t.setMemo("NOTE", "typed"));
    XB_ASSERT_OK(t.commit());
    EXPECT_EQ(t.getMemo("NOTE"), "typed");
  }
  // Type 1 is text, the one kind the decoder above accepts for a memo written here.
  EXPECT_EQ(xb::decodeMemoRef(rowOne().substr(1 + 10 + 10 + 5 + 10 + 7, 10)).type, 1);
}

}  // namespace
