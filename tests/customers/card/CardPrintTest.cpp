// The printed customer card, line by line: a customer with referrals, a
// long memo and trips, and one with none of them.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/card/CardPrint.h"

using namespace cardtest;

namespace {

// Template lines 1..43: "L<n>", with one placeholder at the end of the
// lines that carry one.
std::vector<std::string> layout() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 43; ++i) lines.push_back("L" + std::to_string(i));
  lines[0] = "No .SLM05";
  lines[1] = "Trips .DRS07";
  lines[2] = "Day .SLM51";
  lines[3] = "Ref .DRS01";
  lines[34] = "R .SEQ.CSLM05";
  lines[36] = "M .MEMO";
  lines[40] = "T .SEQ.H04";
  return lines;
}

std::vector<CardLine> trimmed(std::vector<CardLine> lines) {
  for (auto& [row, text] : lines) text.erase(text.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<CardLine> body(const std::string& number, const std::string& trips,
                           const std::string& referrer) {
  auto with = [](const char* label, const std::string& value) {
    return value.empty() ? std::string(label) : std::string(label) + " " + value;
  };
  std::vector<CardLine> rows = {
      {1, with("No", number)}, {2, with("Trips", trips)}, {3, "Day"}, {4, with("Ref", referrer)}};
  for (int i = 5; i <= 29; ++i) rows.push_back({i, "L" + std::to_string(i)});
  return rows;
}

TEST(CardPrint, ACustomerWithoutReferralsMemoOrTripsEndsOnRows30And31) {
  CardFolder f;
  addRow(f.tables.drm, {{"SLM05", key(7)}, {"SLM51", "    .  .  "}});
  std::vector<CardLine> expected = body("7", "", "");
  expected.push_back({30, "L42"});
  expected.push_back({31, "L43"});
  EXPECT_EQ(trimmed(customerCardLines(f.tables, layout())), expected);
}

TEST(CardPrint, ReferralsMemoAndTripsOfThisCustomerOnly) {
  CardFolder f;
  addStats(f.tables.drs, 7, 1234, 3);
  addStats(f.tables.drs, 8, 1, 7);
  addStats(f.tables.drs, 9, 1, 7);
  addStats(f.tables.drs, 10, 1, 5);
  addTrip(f.tables.drh, 7, "2024.05.02");
  addTrip(f.tables.drh, 6, "2024.05.03");
  addTrip(f.tables.drh, 7, "2024.05.01");
  const std::string longLine(100, 'x');
  addRow(f.tables.drm, {{"SLM05", key(7)}, {"SLM88", "first\r\n" + longLine}});
  f.tables.drs.setOrder("DRS01");
  f.tables.drs.setScope(key(5), key(5));  // a range another card left

  std::vector<CardLine> expected = body("7", "1,234", "3");
  // The referral heading is printed again over the card's rows 28 and 29.
  for (int i = 28; i <= 32; ++i) expected.push_back({i, "L" + std::to_string(i)});
  expected.push_back({33, "R    18"});
  expected.push_back({34, "R    29"});
  expected.push_back({35, "L34"});
  expected.push_back({36, "M first"});
  expected.push_back({37, "M " + std::string(76, 'x')});
  for (int i = 38; i <= 40; ++i) expected.push_back({i, "L" + std::to_string(i)});
  expected.push_back({41, "T    12024.05.01"});
  expected.push_back({42, "T    22024.05.02"});
  expected.push_back({43, "L42"});
  expected.push_back({44, "L43"});
  EXPECT_EQ(trimmed(customerCardLines(f.tables, layout())), expected);
}

}  // namespace
