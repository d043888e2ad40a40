// A table whose header counts more rows than its file holds whole (a crash
// or an incomplete copy cut it short): the whole rows are the table, a
// shared open tells it once, and an append lands right behind the rows.
#include <gtest/gtest.h>

#include "TableFixture.h"

namespace {

using tabletest::makeTrips;
using tabletest::tripNumber;
namespace fs = std::filesystem;

void setHeaderCount(const fs::path& dbf, uint32_t count) {
  std::string bytes = readFile(dbf);
  for (int i = 0; i < 4; ++i) bytes[size_t(4 + i)] = char(count >> (8 * i) & 0xFF);
  writeFile(dbf, bytes);
}

class CutShortTable : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<tabletest::Trip> trips;
    for (int i = 1; i <= 9; ++i) trips.push_back({tripNumber(i), "2024.05.01", "09:00", "D1", i * 100, ""});
    makeTrips(dbf, {{"NO", "NO"}}, trips);
    const std::string bytes = readFile(dbf);
    headerBytes = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    rowBytes = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    ASSERT_EQ(fs::file_size(dbf), headerBytes + 9 * rowBytes + 1);
    xb::setDamageNotice([this](const xb::Status& s) { notices.push_back(s.message()); });
  }
  void TearDown() override { xb::setDamageNotice({}); }

  // The file cut after `rows` whole rows and half of the next, header kept.
  void cutAfter(int rows) { fs::resize_file(dbf, headerBytes + rows * rowBytes + rowBytes / 2); }

  TempDir dir;
  fs::path dbf = dir / "TRIP.DBF";
  uint64_t headerBytes = 0, rowBytes = 0;  // from the file's header
  std::vector<QString> notices;
};

TEST_F(CutShortTable, ReadsTheWholeRowsAndTellsTheTableAndTheRemedyOnce) {
  cutAfter(6);
  const std::string cut = readFile(dbf);
  for (int open = 0; open < 2; ++open) {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    EXPECT_EQ(t.recCount(), 6u);
    EXPECT_EQ(tabletest::walk(t), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(t.setOrder("NO"));
    EXPECT_EQ(t.keyCount(), 6u);
    XB_ASSERT_OK(t.goBottom());
    EXPECT_EQ(t.getString("NO"), tripNumber(6));
  }
  EXPECT_EQ(readFile(dbf), cut) << "reading wrote to the table";
  ASSERT_EQ(notices.size(), 1u) << "told once a process";
  EXPECT_TRUE(notices[0].contains(QStringLiteral("TRIP.DBF"))) << notices[0].toStdString();
  EXPECT_TRUE(notices[0].contains(QStringLiteral("일반검사"))) << notices[0].toStdString();
  EXPECT_TRUE(notices[0].contains(QStringLiteral("9행"))) << notices[0].toStdString();
}

TEST_F(CutShortTable, AnAppendLandsBehindTheWholeRowsAndMendsTheCount) {
  cutAfter(6);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    tabletest::appendTrip(t, {tripNumber(70), "2024.05.02", "10:00", "D2", 700, ""});
    EXPECT_EQ(t.recNo(), 7u);
  }
  EXPECT_EQ(fs::file_size(dbf), headerBytes + 7 * rowBytes + 1);
  notices.clear();
  xb::setDamageNotice([this](const xb::Status& s) { notices.push_back(s.message()); });
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(t.recCount(), 7u);
  XB_ASSERT_OK(t.goTo(7));
  EXPECT_EQ(t.getString("NO"), tripNumber(70));
  XB_ASSERT_OK(t.goTo(6));
  EXPECT_EQ(t.getString("NO"), tripNumber(6));
}

// 15 million rows claimed by a file of about a kilobyte: nothing is
// allocated or written for rows that are not there.
TEST_F(CutShortTable, AnAbsurdCountCostsNothing) {
  cutAfter(6);
  setHeaderCount(dbf, 15'000'000);
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  EXPECT_EQ(t.recCount(), 6u);
  tabletest::appendTrip(t, {tripNumber(70), "2024.05.02", "10:00", "D2", 700, ""});
  EXPECT_EQ(t.recNo(), 7u);
  EXPECT_LT(fs::file_size(dbf), 2048u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("15000000"))) << notices[0].toStdString();
}

// Maintenance opens exclusively and must reach the rows to repair them:
// such an open is not refused and tells nothing; a pack keeps every row.
TEST_F(CutShortTable, AnExclusiveOpenReadsTheRowsAndThePackMendsTheHeader) {
  cutAfter(6);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
    EXPECT_EQ(t.recCount(), 6u);
    XB_ASSERT_OK(t.pack());
  }
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(fs::file_size(dbf), headerBytes + 6 * rowBytes + 1);
  std::string header = readFile(dbf).substr(4, 4);
  EXPECT_EQ(header, std::string("\x06\0\0\0", 4));
}

}  // namespace
