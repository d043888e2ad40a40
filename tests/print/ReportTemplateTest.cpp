// Report templates: loading from the data folder and filling placeholders.
#include <gtest/gtest.h>

#include <random>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "print/ReportTemplate.h"

namespace {

std::string k(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

struct FillCase {
  const char* name;
  std::string line;
  std::vector<TemplateValue> pairs;
  std::string expected;
};

class FillTemplateLineTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTemplateLineTest, Fills) {
  const FillCase& c = GetParam();
  EXPECT_EQ(FillTemplateLine(c.line, c.pairs), c.expected);
}

const std::vector<FillCase> kFillCases{
    FillCase{"ShorterValuePaddedRight", "No .SEQ|", {{".seq", "12"}}, "No 12  |"},
    // Key at position 15 of a 20-character line, a 10-byte value: the line
    // grows to 25, the value in 15..24 and a blank in 25.
    FillCase{"LongerValueGrowsLine",
             "12345678901234.SLM01",
             {{".SLM01", "ABCDEFGHIJ"}},
             "12345678901234ABCDEFGHIJ "},
    // A wider value pushes the template's text on instead of covering it.
    FillCase{"LongerValueInsideLinePushes", "A.X1.....Z", {{".X1", "12345"}}, "A12345 .....Z"},
    FillCase{"WiderValueKeepsTheNextSlot",
             ".SLM04   .SLM05     |",
             {{".SLM04", "ABCDEFGHIJ"}, {".SLM05", "1234567890"}},
             "ABCDEFGHIJ 1234567890 |"},
    // The push is taken back by later slots' spare blanks: columns after
    // them are where the template puts them.
    FillCase{"PushTakenBackBySpareBlanks",
             ".A  .B        |",
             {{".A", "12345"}, {".B", "xy"}},
             "12345 xy      |"},
    FillCase{"AbuttingSlotsBothWhole",
             ".SUM03.SUM04",
             {{".SUM03", "9,999,999,999"}, {".SUM04", "1"}},
             "9,999,999,999 1      "},
    FillCase{"NarrowValueKeepsTheKeysColumns", ".AB" + k("가"), {{".AB", "1"}}, "1  " + k("가")},
    FillCase{"EveryOccurrence", ".AB-.AB", {{".AB", "1"}}, "1  -1   "},
    FillCase{"ValueHoldingItsKeyNotReplacedAgain", ".A  .A", {{".A", ".A1"}}, ".A1 .A1 "},
    FillCase{"ValueHoldingALaterKeyKept", ".A  .B  ", {{".A", ".B"}, {".B", "2"}}, ".B  2   "},
    FillCase{"MissingKeyChangesNothing", "TEXT .PG", {{".DATE", "2024.01.01"}}, "TEXT .PG"},
    FillCase{"PairsInOrder", ".T .TITLE", {{".TITLE", "XY"}, {".T", "Q"}}, "Q  XY     "},
    // A key that begins another on the line never takes the longer one's
    // place, whichever pair comes first.
    FillCase{"PrefixKeyLeavesTheLongerOne",
             ".DRH13 .DRH13C|",
             {{".DRH13", "A"}, {".DRH13C", "B"}},
             "A      B      |"},
    FillCase{"PrefixKeyAbutting", ".DRH13C.DRH13", {{".DRH13", "12"}, {".DRH13C", "3"}},
             "3      12     "},
    FillCase{"PrefixKeyInMarkup", "#F.DRH13 .DRH13C", {{".DRH13", "A"}, {".DRH13C", "B"}},
             "#FA      B       "},
    // Lines with "#F": first occurrence only; the markup, the tail and
    // the cut mark are template text like any other.
    FillCase{"MarkupFirstOnly", "#F14.AB .AB#L20", {{".AB", "XYZ"}}, "#F14XYZ .AB#L20"},
    FillCase{"MarkupShortPadded", "#F14.ABCD#L20", {{".ABCD", "XY"}}, "#F14XY   #L20"},
    FillCase{
        "MarkupLongKeepsTheCutMark", "x.AB#FCUT", {{".AB", "1234567890"}}, "x1234567890 #FCUT"},
    FillCase{"HangulValueWhole", "#F.AB", {{".AB", k("가나다")}}, "#F" + k("가나다") + " "},
    FillCase{"TemplateHangulKept", ".A" + k("한글"), {{".A", "123"}}, "123 " + k("한글")},
    FillCase{"HangulValuePadded",
             k("이름:") + ".NAME  |",
             {{".NAME", k("김")}},
             k("이름:") + k("김") + "     |"}};

INSTANTIATE_TEST_SUITE_P(Cases, FillTemplateLineTest, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the slots of a line fall is remembered by its text and keys:
// whether a fill finds its line among the last few filled, among the
// others remembered or not at all, it gives what the first fill gave.
TEST(FillTemplateLineRepeatedTest, RememberedLinesFillAsTheFirstTime) {
  std::mt19937 random(3);
  for (int i = 0; i < 600; ++i) {
    // A few lines in turn first, then all of them in any order.
    const size_t choices = i < 200 ? 3 : kFillCases.size();
    const FillCase& c = kFillCases[random() % choices];
    EXPECT_EQ(FillTemplateLine(c.line, c.pairs), c.expected) << c.name;
  }
}

// A record line is filled row after row with the same keys: each fill
// takes its own values, and other keys over the same line find their own
// slots.
TEST(FillTemplateLineRepeatedTest, SameLineTakesEachFillsValues) {
  const std::string line = "|.A  |.B  |";
  EXPECT_EQ(FillTemplateLine(line, {{".A", "1"}, {".B", "2"}}), "|1   |2   |");
  EXPECT_EQ(FillTemplateLine(line, {{".A", "12"}, {".B", ".A"}}), "|12  |.A  |");
  EXPECT_EQ(FillTemplateLine(line, {{".A", "x"}, {".B", "y"}}), "|x   |y   |");
  EXPECT_EQ(FillTemplateLine(line, {{".B", "y"}}), "|.A  |y   |");
  EXPECT_EQ(FillTemplateLine(line, {{".B", "y"}, {".A", "x"}}), "|x   |y   |");
  EXPECT_EQ(FillTemplateLine(line, {{".a", "z"}}), "|z   |.B  |");
}

class LoadTemplateTest : public ::testing::Test {
 protected:
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
};

TEST_F(LoadTemplateTest, MissingFileToldAndFalse) {
  std::vector<std::string> lines{"old"};
  EXPECT_FALSE(LoadTemplate(dir.path(), "DRPRT#80.txt", lines, 12));
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(
      QStringLiteral("출력양식이 존재하지않습니다: DRPRT#80.txt")));
  EXPECT_TRUE(boxes.shown()[0].text.contains(
      QStringLiteral("출력양식을 설치해야만 인쇄작업이 가능합니다.")));
}

TEST_F(LoadTemplateTest, NameMatchedWithoutCaseShortFileGivesEmptyLines) {
  writeFile(dir / "SYS/drprt#52.TXT", k("제목") + "\r\nLINE1\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTemplate(dir.path(), "DRPrt#52.txt", lines, 4));
  EXPECT_EQ(lines, (std::vector<std::string>{k("제목"), "LINE1", "", "", ""}));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LoadTemplateTest, LongLinesCutTo254OnCharacterBoundary) {
  std::string ascii(300, 'a');
  std::string hangul = std::string(253, 'b') + k("가") + "cc";  // the Hangul spans 254..255
  writeFile(dir / "sys/T.txt", ascii + "\n" + std::string(254, 'd') + "\n" + hangul + "\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTemplate(dir.path(), "T.txt", lines, 2));
  EXPECT_EQ(lines[0], std::string(254, 'a'));
  EXPECT_EQ(lines[1], std::string(254, 'd'));  // 254 is kept whole
  EXPECT_EQ(lines[2], std::string(253, 'b'));
}

TEST_F(LoadTemplateTest, CutMarkMovesSixLinesDown) {
  std::string text;
  for (int i = 0; i <= 12; ++i) text += (i == 2 ? "A.FCUTB.FCUT" : "L" + std::to_string(i)) + "\n";
  writeFile(dir / "sys/T.txt", text);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTemplate(dir.path(), "T.txt", lines, 12));
  EXPECT_EQ(lines[2], "AB");
  EXPECT_EQ(lines[8], "L8#FCUT");
  EXPECT_EQ(lines.size(), 13u);
}

TEST_F(LoadTemplateTest, CutMarkNearTheEndNeverWritesPastTheLines) {
  // last 12: a mark in line 7 or 8 would land on 13 or 14.
  std::string text;
  for (int i = 0; i <= 12; ++i)
    text += (i == 7 || i == 8 ? "X.FCUT" : "L" + std::to_string(i)) + "\n";
  writeFile(dir / "sys/T.txt", text);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTemplate(dir.path(), "T.txt", lines, 12));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[7], "X");
  EXPECT_EQ(lines[8], "X");
  EXPECT_EQ(lines[12], "L12");
}

}  // namespace
