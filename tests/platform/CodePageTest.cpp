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

// Byte strings a serial line, an old table or an archive may carry, read
// both as QString and as UTF-8: nothing past the end is read (the sanitizer
// build's fuzz replay shows it), each byte that makes no character becomes
// one U+FFFD, and the character after it survives.
TEST(CodePage, DecodesDamagedBytesWithoutLosingTheNextCharacter) {
  struct Case { std::string bytes; const char* want; } cases[] = {
      {"\xA2\xE8", "\u327E"},                 // a Windows code page 949 character
      {"ab\xA2\xE8", "ab\u327E"},             // at the end
      {"ab\xA2\xE8" "cd", "ab\u327E" "cd"},   // in the middle
      {"\xA2\xE8\xA2\xE6", "\u327E\u20AC"},  // beside the euro sign
      {"ab\xB0", "ab\uFFFD"},                  // a lone lead byte at the end
      {"\xB0", "\uFFFD"},
      {"\xA2\x20x", "\uFFFD x"},                // a pair the code page lacks
      {"\x80" "A\xFF" "B", "\uFFFD" "A\uFFFD" "B"},  // bytes that lead nothing
      {cp("홍") + "\xA2", "홍\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp949::toUtf8(c.bytes), c.want) << c.want;
    EXPECT_EQ(cp949::toQString(c.bytes), QString::fromUtf8(c.want)) << c.want;
  }
}

// Every byte 0x80-0xFF as a lead byte, alone, before a CR, and before every
// possible second byte: a pair reads as one character whose code is the
// pair again, or as U+FFFD and then the second byte read on its own.
TEST(CodePage, EveryLeadByteDecodesAndEncodesBackExactly) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    const std::string b(1, char(lead));
    EXPECT_EQ(cp949::toUtf8(b), "\uFFFD") << lead;
    EXPECT_EQ(cp949::toUtf8(b + "\r"), "\uFFFD\r") << lead;
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair = b + char(trail);
      const QString text = cp949::toQString(pair);
      ASSERT_FALSE(text.isEmpty());
      if (text.size() == 1 && text[0] != QChar::ReplacementCharacter) {
        std::string back;
        ASSERT_TRUE(cp949::fromQString(text, &back)) << lead << " " << trail;
        EXPECT_EQ(back, pair) << lead << " " << trail;
      } else {
        EXPECT_EQ(text, QChar(QChar::ReplacementCharacter) + cp949::toQString(pair.substr(1)))
            << lead << " " << trail;
      }
    }
  }
}

TEST(CodePage, EncodesTheWindowsAdditionsAndRefusesMalformedUtf8) {
  EXPECT_EQ(cp("ab\u327E"), "ab\xA2\xE8");
  EXPECT_EQ(cp("\u327E" "cd"), "\xA2\xE8" "cd");
  EXPECT_EQ(cp("\u20AC\u00AE"), "\xA2\xE6\xA2\xE7");
  struct Case { std::string utf8; const char* lossy; } cases[] = {
      {"a\xE3\x89", "a??"},      // a sequence cut short at the end
      {"\xE3\x89" "b", "??b"},   // ... and in the middle
      {"\xC0\xAF", "??"},        // overlong
      {"\xED\xA0\x80", "???"},  // a surrogate
      {"\xFF", "?"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    EXPECT_FALSE(cp949::fromUtf8(c.utf8, &out)) << c.lossy;
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(cp949::fromUtf8Lossy(c.utf8), c.lossy);
  }
}

}  // namespace
