// The closing record in DRH31: what an office's closes post reads back
// exactly from its 14 characters, whatever the counters hold; what does not
// fit there reads back whole from its side record; records of the earlier
// builds still read, and texts that are no record read as none.
#include <gtest/gtest.h>

#include <QDate>
#include <random>

#include "common/xModuleText.h"
#include "dispatch/closing/ClosingRecord.h"

namespace {

constexpr int kRecords = 20000;
constexpr uint32_t kSeed = 4514;

int64_t stampOf(const QDate& d) { return int64_t(d.year()) * 10000 + d.month() * 100 + d.day(); }
// A yyyymmdd stamp `days` after 2026.12.10.
int64_t stampAfter(int days) { return stampOf(QDate(2026, 12, 10).addDays(days)); }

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
    p.referrerKey = p.referral ? uint32_t(1 + pick(kRegistrationKeys - 1)) : 0;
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
    ASSERT_TRUE(text.has_value()) << p.points << " " << p.referral << " " << p.referrerKey << " "
                                  << p.receptionFare - fare << " " << p.postedStamp;
    ASSERT_LE(text->size(), 14u);
    const std::optional<ClosingPosting> back = decodeClosingPosting(*text, fare, "2026.12.10");
    ASSERT_TRUE(back.has_value()) << *text;
    ASSERT_EQ(*back, p) << *text;
    // Blanks the field pads with change nothing.
    ASSERT_EQ(decodeClosingPosting(*text + "  ", fare, "2026.12.10"), back);
  }
}

// Over the whole range a closing can post (fares to 9,999,999 before and
// after rounding, any day of the calendar posted to, counters stopped at
// their tops by any part of their step, any registration), every posting
// reads back exactly: from DRH31 when it fits, else from its side record.
TEST(ClosingRecordTest, EveryPostingReadsBackWholeFromItsFieldOrItsSideRecord) {
  constexpr uint32_t kWholeSeed = 5902;
  std::mt19937_64 rnd(kWholeSeed);
  auto pick = [&](int64_t n) { return int64_t(rnd() % uint64_t(n)); };
  auto someDay = [&]() {  // 0001.01.01 .. 9999.12.31
    const QDate d = QDate(1, 1, 1).addDays(pick(3652059));
    return d;
  };
  int beside = 0;
  for (int i = 0; i < kRecords; ++i) {
    const QDate day = pick(4) ? QDate(2026, 12, 10).addDays(pick(4000) - 2000) : someDay();
    const std::string date = day.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
    const int64_t receptionFare = pick(3) ? pick(100) * 1000 + pick(1000) : pick(10000000);
    const bool rounded = pick(2);
    const int64_t fare = rounded ? RoundToMultiple(receptionFare, 10000) : receptionFare;
    if (fare > 9999999) continue;  // the desk refuses it at the save
    // A step moves by all of it or, at the counter's top, by a part.
    auto moved = [&](int64_t step) { return pick(3) ? step : (step ? pick(step) : 0); };
    const int64_t points = pick(3) ? pick(fare / 10 + 1) : pick(1000000);
    const int64_t referral = pick(2) ? 0 : pick(fare / 100 + 1);
    ClosingPosting p;
    p.points = moved(points);
    p.remaining = pick(4) == 0 ? 0 : moved(points);
    p.trips = moved(1);
    p.amount = moved(fare);
    p.referral = moved(referral);
    p.referralOwn = moved(referral);
    if (p.referral != 0 || p.referralOwn != 0) p.referrerKey = uint32_t(1 + pick(kRegistrationKeys - 1));
    const int64_t posted[] = {0, -1, stampOf(day), stampOf(day.addDays(pick(60) - 30)),
                              stampOf(someDay())};
    p.postedStamp = posted[pick(5)];
    p.receptionFare = receptionFare;
    p.salesPosted = pick(2);
    p.referrerUnnamed = pick(2);
    SCOPED_TRACE("record " + std::to_string(i) + " of seed " + std::to_string(kWholeSeed));
    const std::optional<std::string> text = encodeClosingPosting(p, fare, date);
    if (text) {
      ASSERT_LE(text->size(), 14u);
      ASSERT_FALSE(sideRecordOf(*text).has_value()) << *text;
      ASSERT_EQ(decodeClosingPosting(*text, fare, date), p) << *text;
    } else {
      ++beside;
      ASSERT_EQ(decodeSideRecord(sideRecordText(p)), p);
    }
  }
  // Both ways were taken.
  EXPECT_GT(beside, 0);
  EXPECT_LT(beside, kRecords);
}

// The office's case that was refused: 44,321 won rounded to 40,000, with
// the customer's DRS08 a few thousand short of its top.
TEST(ClosingRecordTest, AnAmountStoppedAtItsTopFitsTheField) {
  ClosingPosting p;
  p.points = 2000;
  p.remaining = 2000;
  p.referral = 40;
  p.referralOwn = 40;
  p.referrerKey = registrationKey("2019.03.04");
  p.amount = 3456;
  p.receptionFare = 44321;
  p.postedStamp = 20261210;
  p.salesPosted = true;
  const std::optional<std::string> text = encodeClosingPosting(p, 40000, "2026.12.10");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(decodeClosingPosting(*text, 40000, "2026.12.10"), p);
}

TEST(ClosingRecordTest, RegistrationKeysTellDatesAndTextsApart) {
  EXPECT_NE(registrationKey("2026.12.10"), registrationKey("2026.12.11"));
  EXPECT_EQ(registrationKey("2026.12.10"), registrationKey("2026.12.10  "));
  EXPECT_NE(registrationKey(""), registrationKey("2026.12.10"));
  EXPECT_NE(registrationKey("2026.13.10"), registrationKey("2026.12.10"));
  for (const char* text : {"", "1900.01.01", "2026.12.10", "2617.01.01", "20261210", "9999.12.31"}) {
    EXPECT_GT(registrationKey(text), 0u) << text;
    EXPECT_LT(registrationKey(text), kRegistrationKeys) << text;
  }
}

TEST(ClosingRecordTest, EarlierRecordsAndOtherTextsRead) {
  // Records of the build before: a letter, the referrer by his row.
  ClosingPosting a;
  a.points = a.remaining = 1250;
  a.referral = a.referralOwn = 25;
  a.referrerRow = 3;
  a.amount = a.receptionFare = 25000;
  a.salesPosted = true;
  EXPECT_EQ(decodeClosingPosting("D+P#@]", 25000, "2026.12.10"), a);
  ClosingPosting b;
  b.points = 2000;
  b.amount = 40000;
  b.receptionFare = 44321;
  b.postedStamp = 20261211;
  EXPECT_EQ(decodeClosingPosting("B\\!e=wl", 40000, "2026.12.10"), b);
  EXPECT_EQ(sideRecordOf("#17"), 17u);
  EXPECT_FALSE(decodeClosingPosting("#17", 25000, "2026.12.10").has_value());

  const std::optional<ClosingPosting> early = decodeClosingPosting("~001E.0", 12000, "2026.12.10");
  ASSERT_TRUE(early.has_value());
  EXPECT_TRUE(early->early);
  EXPECT_EQ(early->points, 50);
  EXPECT_EQ(early->remaining, 50);
  EXPECT_EQ(early->referral, 0);
  EXPECT_EQ(early->amount, 12000);
  EXPECT_EQ(early->receptionFare, 12000);
  EXPECT_EQ(early->postedStamp, 0);
  for (const char* none : {"", "   ", "01012345678", "0212345678", "~", "~ZZ1.0", "A\x81"}) {
    EXPECT_FALSE(decodeClosingPosting(none, 12000, "2026.12.10").has_value()) << none;
    EXPECT_FALSE(sideRecordOf(none).has_value()) << none;
  }
  for (const char* none : {"#", "#0", "#1a", "# 1", "12"}) EXPECT_FALSE(sideRecordOf(none)) << none;
  for (const char* none : {"", "1 2 3", "1 2 3 4 5 6 7 8 9 0 2", "a b c d e f g h i j k"})
    EXPECT_FALSE(decodeSideRecord(none).has_value()) << none;
}
