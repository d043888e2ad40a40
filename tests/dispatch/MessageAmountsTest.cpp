// Messages print every amount of a sentence alike: grouped by thousands,
// never "잔액 1200000000" beside "999,999,999".
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

#include "../support/TempDir.h"
#include "common/AmountText.h"
#include "data/units/FieldFit.h"
#include "dispatch/reception/FieldRange.h"
#include "platform/table/Table.h"

namespace {

// Checks that amounts inside user messages are grouped by thousands. The first test feeds
// AmountText plain values, from zero to the most negative 64-bit number. The second makes
// checkFits and steppedCounter refuse values too large for two narrow fields of a temporary table,
// then passes each message through hasRawAmount.
TEST(MessageAmountsTest, AmountTextGroupsEveryMagnitudeWithItsSign) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-99999999, "-99,999,999"},
      {1200000000, "1,200,000,000"},
      {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(AmountText(value), QLatin1String(text)) << value;
}

// No run of four digits or more without its separators.
bool hasRawAmount(const QString& message) {
  // "1,200" passes because the comma breaks the run of digits, while "1200" matches.
  return message.contains(QRegularExpression(QStringLiteral("\\d{4,}")));
}

TEST(MessageAmountsTest, FieldLimitMessagesGroupEveryAmount) {
  TempDir dir;
  ASSERT_TRUE(xb::createTable(dir / "T.DBF", {{"AMT", 'N', 9, 0}, {"PNT", 'N', 8, 0}}, 2));
  xb::Table t;
  ASSERT_TRUE(t.open(dir / "T.DBF"));
  std::vector<QString> notices;
  // AMT is nine characters wide, so 1200000000 has a digit too many and -123456789 is too long by
  // its sign. PNT holds eight, and 99990000 + 20000 = 100010000 needs nine.
  const std::pair<const char*, QString> messages[] = {
      {"field fit", checkFits(t, "AMT", QStringLiteral("잔액"), 1200000000).message()},
      {"field fit, negative", checkFits(t, "AMT", QStringLiteral("잔액"), -123456789).message()},
      {"counter stopped",
       (steppedCounter(t, "PNT", 99990000, 20000, "       123", &notices), notices.at(0))}};
  for (const auto& [name, message] : messages) {
    // An empty message holds no digits and would pass the next check, so it is ruled out first.
    EXPECT_FALSE(message.isEmpty()) << name;
    EXPECT_FALSE(hasRawAmount(message)) << name << ": " << message.toStdString();
  }
  EXPECT_TRUE(messages[0].second.contains(QStringLiteral("1,200,000,000")));
  EXPECT_TRUE(messages[0].second.contains(QStringLiteral("999,999,999")));
}

}  // namespace
