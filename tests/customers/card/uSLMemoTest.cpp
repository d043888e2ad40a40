// The memo editor: it starts at the end of the last line and writes the
// row's memo; a row deleted meanwhile is told.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "CardFixture.h"
#include "ScriptedMessageBoxes.h"
#include "customers/card/uSLMemo.h"

using namespace cardtest;

namespace {

// Each test puts one customer row in a table, points the editor at that table, a field name and a
// source text box, and calls SaveMemo directly. A successful save accepts the dialog without a
// message; a save on a deleted row shows one message and leaves the window open.
TEST(MemoEditor, StartsAtTheEndAndWritesTheRowsMemo) {
  ScriptedMessageBoxes boxes;
  CardFolder f;
  addCustomer(f.tables.drm, 1, cp("가"));
  QPlainTextEdit source;
  source.setPlainText(QStringLiteral("하나\n둘\n셋째 줄"));
  TFormSLMemo memo;
  memo.MemoTable = &f.tables.drm;
  memo.MemoField = "SLM88";
  memo.SourceMemo = &source;
  memo.show();
  // Nine positions: 2 + 1 + 4 characters and two line breaks, each counting as one.
  EXPECT_EQ(memo.editor()->textCursor().position(), source.toPlainText().size());
  memo.editor()->setPlainText(QStringLiteral("새 메모"));
  memo.SaveMemo();
  EXPECT_EQ(memo.result(), QDialog::Accepted);
  XB_ASSERT_OK(f.tables.drm.goTo(1));
  EXPECT_EQ(f.tables.drm.getMemo("SLM88"), cp("새 메모"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(MemoEditor, ARowDeletedMeanwhileIsTold) {
  ScriptedMessageBoxes boxes;
  CardFolder f;
  addCustomer(f.tables.drm, 1, cp("가"));
  {
    // A second handle on the same file deletes the row. It commits and unlocks first, so SaveMemo
    // meets a finished deletion, not a held lock.
    xb::Table other;
    XB_ASSERT_OK(other.open(f.dir.path() / "DRM.DBF"));
    XB_ASSERT_OK(other.goTo(1));
    XB_ASSERT_OK(other.lock());
    XB_ASSERT_OK(other.deleteRecord());
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  QPlainTextEdit source;
  TFormSLMemo memo;
  memo.MemoTable = &f.tables.drm;
  memo.MemoField = "SLM88";
  memo.SourceMemo = &source;
  memo.show();
  memo.SaveMemo();
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(memo.isVisible());
}

}  // namespace
