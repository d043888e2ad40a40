// The intent file's records: written and read back, a torn last record
// dropped, anything else that does not decode refused.
#include <gtest/gtest.h>

#include "data/units/IntentFormat.h"

using namespace data::intent;

namespace {

std::vector<Record> sampleRecords() {
  return {{Kind::Update, 1, "STAT.DBF", " before ", " after  "},
          {Kind::Append, 7, "sub/TRIP.DBF", "", " new row"},
          {Kind::Remove, 2, "RECV.DBF", std::string(" \0x", 3), std::string("*\0x", 3)}};
}

std::string sampleFile() {
  std::string file = encodeHeader();
  for (const Record& r : sampleRecords()) file += encodeRecord(r);
  return file;
}

TEST(IntentFormat, RecordsReadBackAsWritten) {
  std::vector<Record> records;
  bool torn = true;
  ASSERT_EQ(decode(sampleFile(), &records, &torn), Decoded::Ok);
  EXPECT_FALSE(torn);
  EXPECT_EQ(records, sampleRecords());
}

TEST(IntentFormat, AFileCutAnywhereInItsLastRecordKeepsTheRecordsBefore) {
  const std::string whole = sampleFile();
  const size_t lastStart = whole.size() - encodeRecord(sampleRecords().back()).size();
  for (size_t cut = lastStart + 1; cut < whole.size(); ++cut) {
    std::vector<Record> records;
    bool torn = false;
    ASSERT_EQ(decode(std::string_view(whole).substr(0, cut), &records, &torn), Decoded::Ok) << cut;
    EXPECT_TRUE(torn);
    EXPECT_EQ(records.size(), 2u);
  }
  // A crash right after the file was made.
  for (size_t cut : {size_t(0), size_t(3)}) {
    std::vector<Record> records;
    bool torn = false;
    EXPECT_EQ(decode(whole.substr(0, cut), &records, &torn), Decoded::Ok);
    EXPECT_TRUE(records.empty());
  }
}

// The power gone before the last write reached the disk may leave any of
// its sectors out, its first ones too: zeros where they should be, and the
// rest of the write after them.
TEST(IntentFormat, ALastWriteWhoseStartNeverReachedTheDiskIsTorn) {
  const std::string whole = sampleFile();
  const size_t lastStart = whole.size() - encodeRecord(sampleRecords().back()).size();
  const struct {
    const char* what;
    std::string file;
    size_t records;
  } cases[] = {
      {"the last record's head", whole.substr(0, lastStart) + std::string(8, '\0') + whole.substr(lastStart + 8), 2},
      {"the last record's length alone", whole.substr(0, lastStart) + std::string(4, '\0') + whole.substr(lastStart + 4), 2},
      {"the file's magic", std::string(kMagic.size(), '\0') + whole.substr(kMagic.size()), 0},
  };
  for (const auto& c : cases) {
    std::vector<Record> records;
    bool torn = false;
    EXPECT_EQ(decode(c.file, &records, &torn), Decoded::Ok) << c.what;
    EXPECT_TRUE(torn) << c.what;
    EXPECT_EQ(records.size(), c.records) << c.what;
  }
}

TEST(IntentFormat, ALastRecordWithAWrongCheckIsTornButAnEarlierOneIsForeign) {
  const std::string whole = sampleFile();
  std::vector<Record> records;
  bool torn = false;
  std::string lastBad = whole;
  lastBad.back() ^= 0x20;
  EXPECT_EQ(decode(lastBad, &records, &torn), Decoded::Ok);
  EXPECT_TRUE(torn);
  EXPECT_EQ(records.size(), 2u);
  std::string firstBad = whole;
  firstBad[kMagic.size() + 8 + 2] ^= 0x20;  // inside the first payload
  EXPECT_EQ(decode(firstBad, &records, &torn), Decoded::Foreign);
}

TEST(IntentFormat, ForeignFilesAndUnsafeRecordsAreRefused) {
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"another magic", "PLMUOW09" + encodeRecord(sampleRecords()[0])},
      {"not a prefix of the magic", "XY"},
      {"a name above the folder",
       encodeHeader() + encodeRecord({Kind::Update, 1, "../DRD.DBF", "a", "b"})},
      {"a name above the folder in the office's separators",
       encodeHeader() + encodeRecord({Kind::Update, 1, "..\\..\\DRD.DBF", "a", "b"})},
      {"an absolute name",
       encodeHeader() + encodeRecord({Kind::Update, 1, "/etc/DRD.DBF", "a", "b"})},
      {"an empty name", encodeHeader() + encodeRecord({Kind::Update, 1, "", "a", "b"})},
      {"row number 0", encodeHeader() + encodeRecord({Kind::Update, 0, "DRD.DBF", "a", "b"})},
      {"an append with a before-image",
       encodeHeader() + encodeRecord({Kind::Append, 1, "DRD.DBF", "a", "b"})},
      {"an update without one",
       encodeHeader() + encodeRecord({Kind::Update, 1, "DRD.DBF", "", "b"})},
      {"an undone mark with images",
       encodeHeader() + encodeRecord({Kind::Undone, 1, "DRD.DBF", "a", "b"})},
      {"an undone mark naming no record",
       encodeHeader() + encodeRecord({Kind::Undone, 0, "DRD.DBF", "", ""})},
      {"a unit mark naming a table",
       encodeHeader() + encodeRecord({Kind::Unit, 1, "DRD.DBF", "", ""})},
      {"a unit mark with images", encodeHeader() + encodeRecord({Kind::Unit, 1, "", "", "b"})},
      {"a unit mark numbered 0", encodeHeader() + encodeRecord(unitMark(0))},
  };
  for (const auto& c : cases) {
    std::vector<Record> records;
    bool torn = false;
    // Followed by a good record, so a refused one is never the torn tail.
    EXPECT_EQ(decode(c.file + encodeRecord(sampleRecords()[0]), &records, &torn), Decoded::Foreign)
        << c.what;
  }
}

// Recoveries take a dead unit's changes back a few at a time: what is left
// is every change no mark names, in the order written; the unit's mark
// opening them is no change.
TEST(IntentFormat, UndoneMarksLeaveTheRestPendingInOrder) {
  const std::vector<Record> changes = sampleRecords();
  const struct {
    const char* what;
    std::vector<uint32_t> marks;  // after all the changes
    std::vector<uint32_t> pending;
    bool sound;
  } cases[] = {
      {"none undone", {}, {1, 2, 3}, true},
      {"the middle one", {2}, {1, 3}, true},
      {"first and last, twice over", {3, 1, 3}, {2}, true},
      {"all", {1, 2, 3}, {}, true},
      {"a mark naming a later record", {4}, {}, false},
  };
  for (const auto& c : cases) {
    std::string file = encodeHeader() + encodeRecord(unitMark(3));
    for (const Record& r : changes) file += encodeRecord(r);
    for (uint32_t m : c.marks) file += encodeRecord(undoneMark(m, changes[(m - 1) % 3]));
    std::vector<Record> records;
    bool torn = false;
    ASSERT_EQ(decode(file, &records, &torn), Decoded::Ok) << c.what;
    std::vector<Pending> pending;
    ASSERT_EQ(pendingChanges(records, &pending), c.sound) << c.what;
    if (!c.sound) continue;
    std::vector<uint32_t> left;
    for (const Pending& p : pending) {
      left.push_back(p.index);
      EXPECT_EQ(p.record, changes[p.index - 1]) << c.what;
    }
    EXPECT_EQ(left, c.pending) << c.what;
  }
}

}  // namespace
