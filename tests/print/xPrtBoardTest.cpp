// The preview window: pages of the spool.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "print/PreviewSpool.h"
#include "print/xPrtBoard.h"

namespace {

// Writes small spools with PreviewSpoolWriter, opens a TFormPrtBoard on the same path and checks
// the page text, the label and the scroll bar. Nothing is read until load(); after that the value
// of ScrollBar1 picks the page. The total shows as "?" once setPagesWritten() has reported a spool
// in progress, until setPageCount() gives the final number.
TEST(TFormPrtBoardTest, ShowsPagesThroughTheSelector) {
  TempDir dir;
  PreviewSpoolWriter w;
  ASSERT_TRUE(w.open(dir / "REPORT.BAK"));
  ASSERT_TRUE(w.write(cp949::fromUtf8Lossy("첫 페이지")));
  ASSERT_TRUE(w.write("  indented"));
  ASSERT_TRUE(w.newPage());
  ASSERT_TRUE(w.write("two"));
  ASSERT_TRUE(w.finish());
  TFormPrtBoard board(dir / "REPORT.BAK", 2);
  ASSERT_TRUE(board.load());
  EXPECT_EQ(board.Memo1->toPlainText(), QStringLiteral("첫 페이지\n  indented"));
  EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 1 / 2"));
  board.ScrollBar1->setValue(2);
  EXPECT_EQ(board.Memo1->toPlainText(), QStringLiteral("two"));
  EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 2 / 2"));
  // Page 3 lies past the end of a two-page spool, so the memo must be emptied instead of keeping
  // "two".
  board.showPage(3);
  EXPECT_EQ(board.Memo1->toPlainText(), QString());
}

TEST(TFormPrtBoardTest, CountShowsAsUnknownWhileTheSpoolIsWritten) {
  TempDir dir;
  PreviewSpoolWriter w;
  ASSERT_TRUE(w.open(dir / "REPORT.BAK"));
  for (const char* page : {"one", "two", "three"}) {
    ASSERT_TRUE(w.write(page));
    ASSERT_TRUE(w.newPage());
  }
  // The board reads the file by its path while the writer is still open, so buffered pages have to
  // be flushed first.
  ASSERT_TRUE(w.flush());
  TFormPrtBoard board(dir / "REPORT.BAK", 1);
  board.setPagesWritten(2);
  ASSERT_TRUE(board.load());
  EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 1 / ?"));
  // The spool already holds three written pages, but the bar reaches only as far as the count
  // announced.
  EXPECT_EQ(board.ScrollBar1->maximum(), 2);
  board.ScrollBar1->setValue(2);
  EXPECT_EQ(board.Memo1->toPlainText(), QStringLiteral("two"));
  EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 2 / ?"));
  board.setPagesWritten(3);
  EXPECT_EQ(board.ScrollBar1->maximum(), 3);
  board.setPageCount(4);
  EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 2 / 4"));
  EXPECT_EQ(board.ScrollBar1->maximum(), 4);
  EXPECT_TRUE(w.finish());
}

TEST(TFormPrtBoardTest, MissingSpoolIsToldAndNotShown) {
  TempDir dir;
  ScriptedMessageBoxes boxes;
  TFormPrtBoard board(dir / "REPORT.BAK", 1);
  EXPECT_FALSE(board.load());
  EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
