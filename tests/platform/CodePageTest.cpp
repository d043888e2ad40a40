// CP949 conversion and byte-aware primitives.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

std::string cp(const char* utf8) {
  std::string out;
  EXPECT_TRUE(cp949::fromUtf8(utf8, &out)) << utf8;
  return out;
}

TEST(CodePage, RoundTripsHangulAndCountsTwoBytesPerSyllable) {
  std::string s = cp("홍길동 ABC");
  EXPECT_EQ(s.size(), 10u);
  EXPECT_EQ(cp949::toQString(s), QStringLiteral("홍길동 ABC"));
}

TEST(CodePage, RefusesTextWithoutCp949Form) {
  std::string out = "x";
  EXPECT_FALSE(cp949::fromQString(QStringLiteral("택시 😀"), &out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(cp949::fromUtf8Lossy("택시😀"), cp("택시") + "?");
}

TEST(CodePage, CutNeverSplitsADoubleByteCharacter) {
  struct Case { const char* text; size_t n; const char* want; } cases[] = {
      {"가나다", 0, ""}, {"가나다", 1, ""}, {"가나다", 3, "가"}, {"가나다", 4, "가나"},
      {"a가b", 2, "a"}, {"a가b", 3, "a가"}, {"abc", 10, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cp949::leftBytes(cp(c.text), c.n), cp(c.want)) << c.text << " " << c.n;
}

TEST(CodePage, FindMatchesOnlyOnCharacterBoundaries) {
  // "천오백" holds the bytes of "동"'s lead/trail pair across two syllables
  // in some encodings; whatever the bytes, a hit must start on a boundary.
  std::string hay = cp("천오백");
  for (size_t i = 0; i + 2 <= hay.size(); ++i) {
    std::string fake = hay.substr(i, 2);
    size_t at = cp949::find(hay, fake);
    if (at != std::string::npos) {
      EXPECT_EQ(at % 2, 0u) << i;
    }
  }
  EXPECT_EQ(cp949::find(cp("서울 동대문"), cp("동")), 5u);
  EXPECT_EQ(cp949::find(cp("강남구"), cp("동")), std::string::npos);
  // A byte pair straddling two syllables is not a match.
  std::string two = cp("가나");
  EXPECT_EQ(cp949::find(two, two.substr(1, 2)), std::string::npos);
}

TEST(CodePage, UpperCasesAsciiOnlyLeavingTrailBytesAlone) {
  std::string s = cp("abc 가a");
  std::string up = cp949::upperAscii(s);
  EXPECT_EQ(up.substr(0, 4), "ABC ");
  EXPECT_EQ(up.substr(4, 2), s.substr(4, 2));
  EXPECT_EQ(up.back(), 'A');
  // A syllable whose trail byte is a lowercase ASCII letter stays intact.
  std::string withTrail = "\xB0\x61";  // lead 0xB0, trail 'a'
  EXPECT_EQ(cp949::upperAscii(withTrail), withTrail);
}

}  // namespace
