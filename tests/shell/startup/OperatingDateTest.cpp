// The operating date's start rules with a fixed clock.
#include "shell/startup/OperatingDate.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed times to the two date rules. The first names the day of the start whatever the hour,
// so 04:10 still gives that day; the second may then move it back.
QDateTime at(const char* text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss"); }

}  // namespace

TEST(OperatingDate, StartsOnToday) {
  EXPECT_EQ(operatingDateAtStart(at("2024-03-05 04:10:00")), "2024.03.05");
}

// No value means the date stays. The limit is 06:00:00 itself, and stepping back crosses years and
// leap days.
TEST(OperatingDate, StartBeforeSixBelongsToYesterday) {
  struct Case {
    const char* now;
    std::optional<std::string> expected;
  } cases[] = {
      {"2024-03-05 00:00:00", "2024.03.04"},
      {"2024-03-05 05:59:59", "2024.03.04"},
      {"2024-03-05 06:00:00", std::nullopt},
      {"2024-03-05 23:59:00", std::nullopt},
      {"2024-01-01 03:00:00", "2023.12.31"},
      {"2024-03-01 01:00:00", "2024.02.29"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operatingDateAfterStart(at(c.now)), c.expected) << c.now;
  }
}
