// Overwrite editing of a masked field: caret, literal skipping, deletions, paste.
#include "common/edit/MaskEditor.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

// The value goes through the mask first, so the editor starts with full-width text: "9999" with no
// value gives four blanks, not an empty string. fitCaret(0) then selects the first position.
MaskEditor editorFor(const char* format, const char* value = "") {
  const EditMask mask(format);
  MaskEditor editor(mask);
  editor.setEditText(mask.editTextFor(value));
  editor.fitCaret(0);
  return editor;
}

// Sends one byte per call, so the keys must be single-byte characters. A double-byte character has
// to reach type() whole.
void typeAll(MaskEditor& editor, std::string_view keys) {
  for (char c : keys) editor.type(std::string_view(&c, 1));
}

TEST(MaskEditor, CaretSelectsOneEditablePosition) {
  MaskEditor e = editorFor("9999.99.99");
  EXPECT_EQ(e.selStart(), 0);
  EXPECT_EQ(e.selEnd(), 1);
  typeAll(e, "2024");
  EXPECT_EQ(e.selStart(), 5);  // the literal is skipped
  e.moveLeft(false);
  EXPECT_EQ(e.selStart(), 3);
  e.end(false);
  EXPECT_EQ(e.selStart(), 9);
  e.home(false);
  EXPECT_EQ(e.selStart(), 0);
}

TEST(MaskEditor, TypedDotConfirmsTheSkipOrJumpsToTheNextPart) {
  struct Case {
    const char* keys;
    const char* edit;
  };
  // In "20.3.5" the first dot comes after two digits and jumps from 2 to 5, leaving 2 and 3 blank.
  // In "2024..7" the caret has already passed the literal, so the first dot only confirms it and
  // the second leaves the month empty.
  for (const Case& c : {Case{"2024.03.15", "2024.03.15"}, Case{"20.3.5", "20  .3 .5 "},
                        Case{"2024..7", "2024.  .7 "}, Case{"2024031", "2024.03.1 "}}) {
    MaskEditor e = editorFor("9999.99.99");
    typeAll(e, c.keys);
    EXPECT_EQ(e.editText(), c.edit) << c.keys;
  }
}

TEST(MaskEditor, RefusedKeyChangesNothing) {
  MaskEditor e = editorFor("9999");
  EXPECT_EQ(e.type("x"), MaskEditor::Typed::Refused);
  EXPECT_EQ(e.editText(), "    ");
  EXPECT_EQ(e.selStart(), 0);
}

TEST(MaskEditor, DeleteAndBackspace) {
  MaskEditor e = editorFor("9999.99.99", "2024.03.15");
  e.deleteBackward();  // first position: nothing
  EXPECT_EQ(e.editText(), "2024.03.15");
  e.deleteForward();
  EXPECT_EQ(e.editText(), " 024.03.15");
  EXPECT_EQ(e.selStart(), 0);
  e.fitCaret(5);
  e.deleteBackward();  // over the literal onto the year's last digit
  EXPECT_EQ(e.editText(), " 02 .03.15");
  EXPECT_EQ(e.selStart(), 3);
  // The end is exclusive: positions 2 to 8 are blanked and the digit at 9 stays.
  e.select(2, 9, true);  // a dragged selection keeps its literals
  e.deleteForward();
  EXPECT_EQ(e.editText(), " 0  .  . 5");
  EXPECT_EQ(e.selStart(), 2);
}

TEST(MaskEditor, PasteInsertsMissingLiteralsAndBlanksRefusedCharacters) {
  struct Case {
    const char* format;
    int at;
    const char* pasted;
    const char* edit;
    int caret;
  };
  // From position 5, "1231999" fills month and day and the remaining "999" is dropped. The refused
  // "x" in "1x30" uses up position 1 as a blank, so "30" still lands behind the colon. A caret of
  // 10 or 5 is the end of the text.
  for (const Case& c : {Case{"9999.99.99", 0, "20240315", "2024.03.15", 10},
                        Case{"9999.99.99", 0, "2024.03.15", "2024.03.15", 10},
                        Case{"9999.99.99", 5, "1231999", "    .12.31", 10},
                        Case{"99:99", 0, "1x30", "1 :30", 5},
                        Case{"###-###", 0, "12", "12 -   ", 2}}) {
    MaskEditor e = editorFor(c.format);
    e.fitCaret(c.at);
    e.paste(c.pasted);
    EXPECT_EQ(e.editText(), c.edit) << c.format << " " << c.pasted;
    EXPECT_EQ(e.selStart(), c.caret) << c.format << " " << c.pasted;
  }
}

TEST(MaskEditor, DoubleByteCharactersAreNeverSplit) {
  MaskEditor e = editorFor("cccc");
  const std::string ga = cp949::fromUtf8Lossy("가");
  EXPECT_EQ(e.type(ga), MaskEditor::Typed::Accepted);
  EXPECT_EQ(e.selStart(), 2);
  e.moveLeft(false);
  EXPECT_EQ(e.selStart(), 0);
  EXPECT_EQ(e.selEnd(), 2);  // the caret covers the whole syllable
  e.type("x");               // overwriting it leaves no half behind
  EXPECT_EQ(e.editText(), "x   ");
  // Puts the syllable on positions 1 and 2, so that the next one, written to 0 and 1, overlaps
  // only its first byte.
  e.fitCaret(1);
  e.type(ga);
  e.fitCaret(0);
  e.type(ga);  // cuts into the syllable at 1..2: its orphaned half is blanked
  EXPECT_EQ(e.editText(), ga + "  ");
}

}  // namespace
