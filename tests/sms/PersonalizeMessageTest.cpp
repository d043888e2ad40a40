// Placeholder filling and the Korean age.
#include <gtest/gtest.h>

#include "TestText.h"
#include "sms/PersonalizeMessage.h"

namespace {

// Fills the name and age placeholders against a fixed day, so the ages do not depend on the clock.
// An empty or unreadable birth date gives 0, and an unclosed placeholder stays as typed. The
// three-argument form takes the age as ready text.
TEST(PersonalizeMessage, FillsEveryPlaceholder) {
  const QDate today(2026, 12, 12);
  struct Case {
    const char* text;
    const char* name;
    const char* birth;
    const char* expected;
  };
  const Case cases[] = {
      {"[[성명]]님 안녕하세요", " 김철수 ", "", "김철수님 안녕하세요"},
      {"[[성명]] [[성명]] [[나이]]세", "A", "", "A A 0세"},
      {"[[나이]]", "A", "1990.05.01", "37"},
      {"[[나이]]", "A", "2026.12.12", "0"},
      {"[[나이]]", "A", "garbage", "0"},
      {"[[성명", "A", "", "[[성명"},
      {"no placeholder", "A", "", "no placeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sms::PersonalizeMessage(cp(c.text), cp(c.name), c.birth, today), cp(c.expected));
  }
}

TEST(PersonalizeMessage, TestMessageUsesTheGivenAge) {
  EXPECT_EQ(sms::PersonalizeMessage(cp("[[성명]] [[나이]]"), cp("홍길동"), "28"), cp("홍길동 28"));
}

TEST(KoreanAge, CountsTheYearOfBirthAsOne) {
  // 2026 - 2000 + 1 = 27, although just 25 full years have passed.
  EXPECT_EQ(sms::KoreanAge(QDate(2000, 12, 31), QDate(2026, 1, 1)), 27);
  // Born today gives 0, not 2026 - 2026 + 1 = 1.
  EXPECT_EQ(sms::KoreanAge(QDate(2026, 1, 1), QDate(2026, 1, 1)), 0);
  EXPECT_EQ(sms::KoreanAge(QDate(), QDate(2026, 1, 1)), 0);
}

}  // namespace
