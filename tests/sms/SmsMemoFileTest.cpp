// Message files: CR LF removal, lines written, the overwrite question.
#include <gtest/gtest.h>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "TestText.h"
#include "sms/SmsMemoFile.h"

namespace {

// Saves message texts as lines ended by CR LF and loads them with those pairs removed, so a saved
// text comes back joined into one line. Saving with the question puts .txt on the name first, then
// asks if that file exists.
TEST(SmsMemoFile, RemovesOnlyCrLfPairs) {
  EXPECT_EQ(sms::removeCrLf("a\r\nb\nc\rd\r\n"), "ab\nc\rd");
  // One pass: the middle pair goes, and the CR and LF left over form a new pair that stays.
  EXPECT_EQ(sms::removeCrLf("\r\r\n\n"), "\r\n");
}

TEST(SmsMemoFile, SavesLinesAndLoadsThemJoined) {
  TempDir dir;
  const auto file = dir / "m.txt";
  ASSERT_TRUE(sms::saveMessageFile(file, cp("첫줄\n둘째줄")));
  EXPECT_EQ(readFile(file), cp("첫줄\r\n둘째줄\r\n"));
  EXPECT_EQ(sms::loadMessageFile(file), cp("첫줄둘째줄"));
  EXPECT_FALSE(sms::loadMessageFile(dir / "missing.txt"));
}

TEST(SmsMemoFile, OverwriteAsksAndCancelLeavesTheFile) {
  TempDir dir;
  writeFile(dir / "old.txt", "kept\r\n");
  {
    ScriptedMessageBoxes boxes;
    boxes.answer(false);
    EXPECT_FALSE(sms::saveMessageFileAsked(dir / "old", "new"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("덮어 쓸까요?")));
    EXPECT_EQ(readFile(dir / "old.txt"), "kept\r\n");
  }
  {
    ScriptedMessageBoxes boxes;
    boxes.answer(true);
    EXPECT_TRUE(sms::saveMessageFileAsked(dir / "old.txt", "new"));
    EXPECT_EQ(readFile(dir / "old.txt"), "new\r\n");
  }
  ScriptedMessageBoxes boxes;
  // .doc is replaced by .txt, and no box appears because fresh.txt does not exist yet.
  EXPECT_TRUE(sms::saveMessageFileAsked(dir / "fresh.doc", "x"));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(readFile(dir / "fresh.txt"), "x\r\n");
}

}  // namespace
