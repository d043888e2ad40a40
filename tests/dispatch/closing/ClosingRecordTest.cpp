// The closing record in DRH31: what an office's closes post reads back
// exactly from its 14 characters, records of the earlier build still read,
// and texts that are no record read as none.
#include <gtest/gtest.h>

#include <QDate>
#include <random>

#include "dispatch/closing/ClosingRecord.h"

namespace {

constexpr int kRecords = 20000;
constexpr uint32_t kSeed = 4514;

// A yyyymmdd stamp `days` after 2026.12.10.
int64_t stampAfter(int days) {
  const QDate d = QDate(2026, 12, 10).addDays(days);
  return int64_t(d.year()) * 10000 + d.month() * 100 + d.day();
}

}  // namespace

// Every posting of office size (points of a 5 % rate on fares to 100,000,
// referral points, a referrer among 150,000 statistics rows, a fare rounded
// by up to 5,000, a driver's day within the season or none) fits and reads
// back whole; rarer values (counters stopped at their range) read back
// whole whenever they fit.
TEST(ClosingRecordTest, EveryOfficePostingReadsBackWhole) {
  std::mt19937 rnd(kSeed);
  auto pick = [&](int64_t n) { return int64_t(rnd() % uint64_t(n)); };
  for (int i = 0; i < kRecords; ++i) {
    const bool rare = i % 10 == 0;
    const int64_t fare = pick(2) ? pick(101) * 1000 : pick(10000000);
    ClosingPosting p;
    p.points = pick(5) == 0 ? 0 : pick(6001);
    p.remaining = pick(3) == 0 ? 0 : p.points;
    p.referral = pick(2) ? 0 : pick(2001);
    p.referralOwn = p.referral;
    p.referrerRow = p.referral ? uint32_t(1 + pick(150000)) : 0;
    p.amount = fare;
    const int64_t posted[] = {0, -1, stampAfter(0), stampAfter(int(pick(81)) - 40)};
    p.postedStamp = posted[pick(4)];
    p.receptionFare = pick(2) ? fare : fare + pick(10000) - 5000;
    p.salesPosted = pick(2);
    if (rare) {
      p.trips = pick(3);
      p.amount = pick(100000000) - 50000000;
      p.points = pick(1000000) - 500;
      p.referralOwn = pick(1000000);
    }
    SCOPED_TRACE("record " + std::to_string(i) + " of seed " + std::to_string(kSeed));
    const std::optional<std::string> text = encodeClosingPosting(p, fare, "2026.12.10");
    if (rare && !text) continue;
    ASSERT_TRUE(text.has_value()) << p.points << " " << p.referral << " " << p.referrerRow << " "
                                  << p.receptionFare - fare << " " << p.postedStamp;
    ASSERT_LE(text->size(), 14u);
    // The day the trip was posted to reads the same as the trip's own date.
    ClosingPosting want = p;
    if (p.postedStamp == stampAfter(0)) want.postedStamp = 0;
    const std::optional<ClosingPosting> back = decodeClosingPosting(*text, fare, "2026.12.10");
    ASSERT_TRUE(back.has_value()) << *text;
    ASSERT_EQ(*back, want) << *text;
    // Blanks the field pads with change nothing.
    ASSERT_EQ(decodeClosingPosting(*text + "  ", fare, "2026.12.10"), back);
  }
}

TEST(ClosingRecordTest, EarlierRecordsAndOtherTextsRead) {
  const std::optional<ClosingPosting> early = decodeClosingPosting("~001E.0", 12000, "2026.12.10");
  ASSERT_TRUE(early.has_value());
  EXPECT_TRUE(early->early);
  EXPECT_EQ(early->points, 50);
  EXPECT_EQ(early->remaining, 50);
  EXPECT_EQ(early->referral, 0);
  EXPECT_EQ(early->amount, 12000);
  EXPECT_EQ(early->receptionFare, 12000);
  EXPECT_EQ(early->postedStamp, 0);
  for (const char* none : {"", "   ", "01012345678", "0212345678", "~", "~ZZ1.0", "A\x81"})
    EXPECT_FALSE(decodeClosingPosting(none, 12000, "2026.12.10").has_value()) << none;
}
