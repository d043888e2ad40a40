// Tests of the shared text, number and date helpers.
#include "common/xModuleText.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/CodePage.h"

namespace {

// Turns the UTF-8 literals of this source into CP949, where a Hangul syllable takes two bytes.
// Lengths and positions in the tests below count those bytes.
std::string ko(std::string_view utf8) { return cp949::fromUtf8Lossy(utf8); }

struct TwoArgCase {
  std::string value;
  std::string mask;
  std::string expected;
};

TEST(xModuleText, PhoneFormat) {
  // The number is split from the right: four digits, then the middle group, then the area code
  // right-aligned in three places. "021234567" becomes " 02-123-4567", and without an area code
  // three blanks stand in front. Outer blanks are ignored, and a number as short as "123" comes
  // back as it was.
  const std::pair<std::string, std::string> cases[] = {
      {"0212345678", " 02-1234-5678"},  {"021234567", " 02-123-4567"},
      {"01012345678", "010-1234-5678"}, {"0311234567", "031-123-4567"},
      {"1234567", "   -123-4567"},      {"1234567890", "123-456-7890"},
      {"15881234", "   -1588-1234"},    {"01012345678   ", "010-1234-5678"},
      {"123", "123"},                   {" 0212345678", " 02-1234-5678"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PhoneFormat(in), out) << '"' << in << '"';
}

TEST(xModuleText, NumberMaskFormat) {
  // The result is right-aligned to the length of the mask: ",999,999,999" has 12 characters, so
  // the nine of "1,234,567" get three blanks and an empty value gives 12. Commas and other text in
  // the value are dropped before grouping, but a leading minus stays.
  const TwoArgCase cases[] = {
      {"1234567", ",999,999,999", "   1,234,567"},
      {"", ",999,999,999", "            "},
      {"-1234", ",999,999", "  -1,234"},
      {"1,234원", ",999,999", "   1,234"},
      {"999", ",999", " 999"},
      // Digits beyond the mask stay in front instead of being lost.
      {"123456789012", ",999,999,999", "123,456,789,012"},
      {"1234567", "999,999", "1,234,567"},
      {"12345", "999", "12345"},
      // A short first group of the mask does not split the digits' groups.
      {"12345", "9,999", "12,345"},
      {"1234567890", "99,999,999", "1,234,567,890"},
      {"-12345", "9,999", "-12,345"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberMaskFormat(ko(c.value), c.mask), c.expected) << c.value << " / " << c.mask;
}

TEST(xModuleText, CharMaskFormatAndMaskFormat) {
  // Digits fill the mask from the left, and its literals are put in only while digits remain, so
  // "2024" ends without a dot. Surplus digits are cut off here, unlike in NumberMaskFormat.
  const TwoArgCase cases[] = {
      {"20240115", "9999.99.99", "2024.01.15"},
      {"2024.01.15", "9999.99.99", "2024.01.15"},
      {"2024", "9999.99.99", "2024"},
      {"1230", "99:99", "12:30"},
      // A value already carrying its literals keeps every digit.
      {"12:30", "99:99", "12:30"},
      {"123-4567", "999-9999", "123-4567"},
      {"1234567", "999-9999", "123-4567"},
      {"1234", "9X9", "12"},
      {"", "9999.99.99", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaskFormat(c.value, c.mask), c.expected) << c.value << " / " << c.mask;
  // A mask with commas is grouped from the right like a number, and the digit beyond the mask is
  // kept.
  EXPECT_EQ(MaskFormat("1234567", ",999,999"), "1,234,567");
}

TEST(xModuleText, NextCode) {
  // The run of digits at the end is counted up at its old width, so "0099" gives "0100", and it
  // grows only when the carry needs room, as from "99" to "100". Without digits at the end the
  // first character is dropped and a 1 appended, so "ABC" becomes "BC1" and keeps its length. In "
  // ABC " the dropped character is the leading blank.
  const std::pair<std::string, std::string> cases[] = {
      {"A0009", "A0010"},
      {"99", "100"},
      {"0099", "0100"},
      {"9", "10"},
      {"", "1"},
      {"   ", "1"},
      {"ABC", "BC1"},
      {"X", "1"},
      {" ABC ", "ABC1"},
      {"       123", "124"},
      {"2147483601", "2147483602"},
      // Long runs count on exactly instead of wrapping or losing digits.
      {"9999999999", "10000000000"},
      {"K99999999999999999999", "K100000000000000000000"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NextCode(in, 1), out) << '"' << in << '"';
  EXPECT_EQ(NextCode("A0009", 5), "A0014");
  EXPECT_EQ(NextCode("A0010", -1), "A0009");
  // The dropped first character is a whole syllable, both of its bytes, not one byte.
  EXPECT_EQ(NextCode(ko("가나"), 1), ko("나") + "1");
}

TEST(xModuleText, StrToIntLoose) {
  // Commas, blanks and Hangul are passed over, but what is left must be one whole number. A
  // decimal point, an inner minus or an exponent gives 0, and so does a value too large for int,
  // such as "99999999999".
  const std::pair<std::string, int> cases[] = {
      {"", 0},        {"abc", 0},       {"12.5", 0},  {"1,234원", 1234}, {"-5", -5},
      {"+7", 7},      {" 42 ", 42},     {"1-2", 0},   {"1e3", 0},         {"99999999999", 0},
      {"xxx", 0},     {"  -0010", -10},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StrToIntLoose(ko(in)), out) << in;
  // A Hangul syllable whose second byte is the letter E is not read as "E".
  std::string withTrailE = "12" + std::string("\xB0\x45", 2);
  // Scanned byte by byte, the text would hold an E after the 12, and a letter e is what turns
  // "1e3" into 0 above.
  EXPECT_EQ(StrToIntLoose(withTrailE), 12);
}

TEST(xModuleText, StrToInt64LooseKeepsLargeAmountsAndPinsOverflowAtTheLimit) {
  // Out of range, this version stops at the nearest limit and keeps the sign, where StrToIntLoose
  // gives 0.
  const std::pair<std::string, int64_t> cases[] = {
      {"99,999,999,999", 99999999999},
      {"-9,999,999,999", -9999999999},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
      {"1,234원", 1234},
      {"12.5", 0},
      {"", 0},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StrToInt64Loose(ko(in)), out) << in;
}

TEST(xModuleText, CutsNeverSplitADoubleByteCharacter) {
  std::string s = "A" + ko("가나") + "B";  // A, 2 bytes, 2 bytes, B: 6 bytes
  // Two bytes would end inside 가, which fills bytes 2 and 3, so the cut falls back to one byte.
  // The result may be shorter than asked, but never longer.
  EXPECT_EQ(LeftStr(s, 2), "A");
  EXPECT_EQ(LeftStr(s, 3), "A" + ko("가"));
  EXPECT_EQ(LeftBytesMbcs(s, 99), s);
  EXPECT_EQ(LeftStr(s, 0), "");
  EXPECT_EQ(RightStr(s, 2), "B");
  // The last three bytes start exactly at 나. Four bytes start inside 가, whose remaining half is
  // dropped, so both calls give the same text.
  EXPECT_EQ(RightStr(s, 3), ko("나") + "B");
  EXPECT_EQ(RightStr(s, 4), ko("나") + "B");
  // Positions count from 1 and in bytes. A start of 0 or one past the end gives an empty string,
  // and a count beyond the end stops at the end.
  EXPECT_EQ(SubStr(s, 2, 2), ko("가"));
  EXPECT_EQ(SubStr(s, 3, 4), ko("나") + "B");  // starts inside 가
  EXPECT_EQ(SubStr(s, 2, 3), ko("가"));        // would end inside 나
  EXPECT_EQ(SubStr("2024.01.15", 6, 2), "01");
  EXPECT_EQ(SubStr("abc", 3, 10), "c");
  EXPECT_EQ(SubStr("abc", 4, 1), "");
  EXPECT_EQ(SubStr("abc", 0, 1), "");
  // The text is cut to whole characters and then filled up to the width: at 4 bytes, 나 no longer
  // fits after the first three, so one '*' takes its place.
  EXPECT_EQ(FitRight(s, 3, '*'), "A" + ko("가"));
  EXPECT_EQ(FitRight(s, 4, '*'), "A" + ko("가") + "*");
  EXPECT_EQ(FitRight("ab", 4, '.'), "ab..");
}

TEST(xModuleText, PaddingAndAlignment) {
  EXPECT_EQ(PadLeft("123", 10, ' '), "       123");
  // Padding never cuts: text wider than asked comes back whole.
  EXPECT_EQ(PadLeft("12345", 3, '0'), "12345");
  EXPECT_EQ(PadInt(42, 5, '0'), "00042");
  EXPECT_EQ(PadInt(-42, 2, '0'), "-42");
  // Of the five spare places two go left and three right, so an odd one falls to the right.
  EXPECT_EQ(CenterText("ab", 7), "  ab   ");
  EXPECT_EQ(CenterText("abcdef", 3), "abcdef");
  EXPECT_EQ(AlignRight("12  "), "  12");
  EXPECT_EQ(ZerosToSpaces("0001230"), "   1230");
  // The last zero stays, so that an amount of nothing still shows a digit.
  EXPECT_EQ(ZerosToSpaces("0000"), "   0");
  EXPECT_EQ(AlignRight10("0000000123"), "       123");
  EXPECT_EQ(AlignRight10("45"), "        45");
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(Spaces(-1), "");
  EXPECT_EQ(TrimStr(" \t ab c\r\n"), "ab c");
}

TEST(xModuleText, CharacterOperationsLeaveHangulWhole) {
  // A syllable whose second byte is the letter A.
  std::string trailA("\xB0\x41", 2);
  EXPECT_EQ(RemoveChar("A" + trailA + "-A", 'A'), trailA + "-");
  EXPECT_EQ(ReplaceChar(trailA + "A", 'A', 'B'), trailA + "B");
  EXPECT_EQ(RemoveChar("010-1234-5678", '-'), "01012345678");
  EXPECT_EQ(DigitsOnly(ko("02) 123-4567 번")), "021234567");
  // A converted character becomes the byte A3 followed by its own code plus 80 hex: 'A' is 41,
  // which gives A3 C1. Hangul and the lower-case b pass unchanged.
  EXPECT_EQ(ToFullWidth("A1" + ko("가") + "b"),
            std::string("\xA3\xC1\xA3\xB1", 4) + ko("가") + "b");
  EXPECT_EQ(ToFullWidth(trailA), trailA);
  EXPECT_EQ(ReplaceAll("a--b--c", "--", "+"), "a+b+c");
  // In CP949, 천 is C3 B5, 오 is BF C0 and 동 is B5 BF, so the bytes of 동 do occur here, but across
  // two syllables. A plain byte search would match there and break both.
  EXPECT_EQ(ReplaceAll(ko("천오백"), ko("동"), "X"), ko("천오백"));
  // An empty pattern would match at every position, so the text is returned as it is.
  EXPECT_EQ(ReplaceAll("abc", "", "X"), "abc");
}

TEST(xModuleText, Predicates) {
  EXPECT_TRUE(IsNumeric("0123"));
  EXPECT_FALSE(IsNumeric(""));
  EXPECT_FALSE(IsNumeric("12 3"));
  EXPECT_TRUE(IsBlankDate(".  ."));
  EXPECT_TRUE(IsBlankDate("    .  .  "));
  EXPECT_TRUE(IsBlankDate("   "));
  EXPECT_FALSE(IsBlankDate("2024.01.15"));
  EXPECT_TRUE(StrIsDigit('7'));
  EXPECT_FALSE(StrIsDigit('a'));
}

TEST(xModuleText, Searches) {
  // The pattern comes first and the text second. The answer counts from 1 and 0 means not found; 오
  // is at 3 because 천 takes two bytes.
  EXPECT_EQ(PosOf("cd", "abcdcd"), 3);
  EXPECT_EQ(PosOf("x", "abc"), 0);
  EXPECT_EQ(PosOf(ko("동"), ko("천오백")), 0);
  EXPECT_EQ(PosOf(ko("오"), ko("천오백")), 3);

  struct Case {
    std::string text, pattern;
    int start, expected;
  };
  // A question mark in the pattern stands for one arbitrary character. A negative start searches
  // from its absolute value and ignores case: from -1, "bc" is found at 2 in "ABCabc", but from 1
  // only at 5. A start of 0 or one past the end finds nothing.
  const Case cases[] = {
      {"abcabc", "bc", 1, 2},   {"abcabc", "bc", 3, 5},   {"abcabc", "bc", 6, 0},
      {"abcabc", "bc", 0, 0},   {"abcabc", "bc", 7, 0},   {"abcabc", "", 1, 0},
      {"abcabc", "b?a", 1, 2},  {"axcabc", "a?c", 2, 4},  {"ABCabc", "bc", 1, 5},
      {"ABCabc", "bc", -1, 2},  {"ABCabc", "BC", -3, 5},  {"abc", "abcd", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrPosFrom(c.text, c.pattern, c.start), c.expected)
        << c.text << " " << c.pattern << " " << c.start;
  EXPECT_EQ(StrPosFrom("abc", std::string(257, 'a'), 1), 0);
  EXPECT_EQ(StrPosFrom(ko("천오백"), ko("동"), 1), 0);
}

TEST(xModuleText, StrBetweenWalksTaggedCells) {
  std::string text = "<td>one</td><td>two</td>";
  int pos = 1;
  EXPECT_EQ(StrBetween(text, "<td>", "</td>", pos), "one");
  // The position moves just past the closing tag: "<td>one</td>" is 12 bytes long, so the next
  // search begins at 13. After the second cell it is 25, one past the end.
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(StrBetween(text, "<td>", "</td>", pos), "two");
  EXPECT_EQ(pos, 25);
  EXPECT_EQ(StrBetween(text, "<td>", "</td>", pos), "");
  // A failed search sets the position to 0, which is also a start that finds nothing, so a loop
  // can stop on it.
  EXPECT_EQ(pos, 0);

  const std::pair<int, std::string> failing[] = {{0, "</td>"}, {-1, "</td>"}, {1, ""},
                                                 {1, "</th>"}};
  for (const auto& [start, close] : failing) {
    int p = start;
    EXPECT_EQ(StrBetween(text, "<td>", close, p), "");
    EXPECT_EQ(p, 0);
  }
}

TEST(xModuleText, StrOverwrite) {
  struct Case {
    std::string source;
    int sourcePos;
    std::string target;
    int count, targetPos;
    std::string expected;
  };
  // Both positions count from 1, and the copy stops at whichever comes first: the count, the end
  // of the source or the end of the target. Starting at 2 with a count of 5, "XYZ" has only "YZ"
  // to give. A syllable of the target that loses one byte has the other turned into a blank, so "
  // XY " keeps four bytes.
  const Case cases[] = {
      {"XYZ", 1, "abcdef", 3, 2, "aXYZef"},
      {"XYZ", 2, "abcdef", 5, 1, "YZcdef"},
      {"XYZ", 1, "abcdef", 3, 5, "abcdXY"},  // never lengthens
      {"XYZ", 1, "abcdef", 0, 1, "abcdef"},
      {"XYZ", 4, "abcdef", 1, 1, "abcdef"},
      {"XYZ", 1, "abcdef", 1, 7, "abcdef"},
      {"", 1, "abcdef", 1, 1, "abcdef"},
      {"X" + ko("가"), 1, "abc", 3, 2, "aXc"},  // 가 does not fit
      {"XY", 1, ko("가나"), 2, 2, " XY "},      // 가 and 나 each lose a byte
  };
  for (const auto& c : cases) {
    std::string t = c.target;
    StrOverwrite(c.source, c.sourcePos, t, c.count, c.targetPos);
    EXPECT_EQ(t, c.expected) << c.source << " over " << c.target;
  }
}

TEST(xModuleText, AmountsAndMultiples) {
  // Only the length of the first argument counts, as the least width: nine characters fit
  // "1,234,567" exactly and ten add a blank. A longer result is not cut, and the half in -1234.5
  // rounds away from zero.
  EXPECT_EQ(AmountFormat("123456789", 1234567), "1,234,567");
  EXPECT_EQ(AmountFormat("1234567890", 1234567), " 1,234,567");
  EXPECT_EQ(AmountFormat("12", -1234.5), "-1,235");
  EXPECT_EQ(AmountFormat("    ", 0), "   0");
  EXPECT_EQ(RoundToMultiple(1450, 100), 1500);
  EXPECT_EQ(RoundToMultiple(1449, 100), 1400);
  // Halves go away from zero on both sides, so a negative amount mirrors the positive one.
  EXPECT_EQ(RoundToMultiple(-1450, 100), -1500);
  EXPECT_EQ(RoundToMultiple(-1449, 100), -1400);
  // A multiple of 0 returns the value itself, which avoids a division by zero.
  EXPECT_EQ(RoundToMultiple(1450, 0), 1450);
  EXPECT_EQ(TruncToMultiple(1499, 100), 1400);
  EXPECT_EQ(TruncToMultiple(-1499, 100), -1400);
  EXPECT_EQ(TruncToMultiple(5, 0), 5);
}

TEST(xModuleText, StampAndYears) {
  // Ten characters: the last digit of the year, the month as one character, two digits of the day
  // and six of the time. The 5th of November 2024 thus starts "4B05", and January gives a plain 1.
  EXPECT_EQ(MakeStampId(QDateTime(QDate(2024, 11, 5), QTime(13, 45, 30))), "4B05134530");
  EXPECT_EQ(MakeStampId(QDateTime(QDate(2025, 1, 9), QTime(0, 0, 1))), "5109000001");
  EXPECT_EQ(MakeStampId().size(), 10u);

  // A two-digit year of 05 goes to the 2000s, while 10 and 98 go to the 1900s. A blank year or day
  // makes the whole result empty, and a full date stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"05.03.01", "2005.03.01"}, {"98.12.31", "1998.12.31"}, {"10.01.01", "1910.01.01"},
      {"  .03.01", ""},           {"05.03.  ", ""},           {"1999.12.", "1999.12..01"},
      {"2024.01.15", "2024.01.15"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeYear(in), out) << in;
}

}  // namespace
