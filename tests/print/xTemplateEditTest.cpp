// The template editor keeps the file's CP949 bytes and CRLF lines.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "print/xTemplateEdit.h"

namespace {

// Loads a CP949 template into TFormTemplateEdit, changes Memo1 and compares the file's bytes after
// save(). Loading decodes the text and turns CRLF into plain line breaks; saving reverses both, or
// refuses and leaves the file as it was.
TEST(TFormTemplateEditTest, SavesCp949WithCrlf) {
  TempDir dir;
  ScriptedMessageBoxes boxes;
  std::string original = cp949::fromUtf8Lossy("제목 .TITLE") + "\r\n.SEQ .NAME\r\n";
  writeFile(dir / "T.txt", original);
  auto* editor = new TFormTemplateEdit(dir / "T.txt");
  ASSERT_TRUE(editor->load());
  EXPECT_EQ(editor->Memo1->toPlainText(), QStringLiteral("제목 .TITLE\n.SEQ .NAME\n"));
  editor->Memo1->moveCursor(QTextCursor::End);
  editor->Memo1->insertPlainText(QStringLiteral("합계"));
  ASSERT_TRUE(editor->save());
  EXPECT_EQ(readFile(dir / "T.txt"), original + cp949::fromUtf8Lossy("합계"));
  editor->close();
}

TEST(TFormTemplateEditTest, UnencodableTextIsRefusedAndFileKept) {
  TempDir dir;
  ScriptedMessageBoxes boxes;
  writeFile(dir / "T.txt", "keep\r\n");
  auto* editor = new TFormTemplateEdit(dir / "T.txt");
  ASSERT_TRUE(editor->load());
  // This character has no CP949 form, so save() must fail before it touches the file.
  editor->Memo1->setPlainText(QStringLiteral("emoji \U0001F600"));
  EXPECT_FALSE(editor->save());
  EXPECT_EQ(readFile(dir / "T.txt"), "keep\r\n");
  EXPECT_EQ(boxes.shown().size(), 1u);
  // Queued before close(), which asks about the text that is still unsaved.
  boxes.answer(false);  // closing: do not save
  editor->close();
}

}  // namespace
