// The edit control driven by keys: masks, number mode, navigation, Esc, paste and
// text the code page cannot hold.
#include "common/edit/xEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "ScriptedMessageBoxes.h"
#include "platform/CodePage.h"

namespace {

// Three fields in tab order in a shown, active window.
class EditWindow : public ::testing::Test {
 protected:
  // The tests start with the focus already in the middle field, so a SetText or SetTextFormat at
  // the top of a test acts on a focused field.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    // Qt's default tab order is the order of creation, so this loop fixes before, field, after.
    // The dialog is the parent and owns the three edits.
    for (TxEdit** e : {&before, &field, &after}) {
      *e = new TxEdit(&window);
      layout->addWidget(*e);
    }
    window.show();
    window.activateWindow();
    // Focus takes effect only in an active window. Without the activation and the event processing
    // below, hasFocus() checks and the handling of entering and leaving would be unreliable.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
  }
  // What the user sees, which can differ from Text(): under "9999.99.99;0" this is "2024.03.15"
  // while Text() is "20240315".
  QString shown() const { return field->QLineEdit::text(); }

  // A dialog on purpose of the tests below: QDialog closes on an Esc its fields leave alone, and
  // can press a default button on Enter.
  QDialog window;
  TxEdit* before = nullptr;
  TxEdit* field = nullptr;
  TxEdit* after = nullptr;
};

// Keys carrying characters beyond Latin-1, as an input method delivers them.
void typeUnicode(QWidget* w, const QString& text) {
  // Sends one UTF-16 unit per key press, so the text must stay within characters of a single unit,
  // as Hangul syllables and Thai letters do. The character travels only in the event's text, since
  // the key code is unknown.
  for (QChar ch : text) {
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

struct TypingCase {
  const char* format;
  const char* keys;
  const char* shown;
  const char* text;
};

TEST_F(EditWindow, TypingIntoMasks) {
  const std::vector<TypingCase> cases = {
      {"9999.99.99", "2024.03.15", "2024.03.15", "2024.03.15"},
      {"9999.99.99", "20240315", "2024.03.15", "2024.03.15"},
      {"9999.99.99", "2024.3.5", "2024.3 .5 ", "2024.3 .5 "},
      {"9999.99.99", "20.3.15", "20  .3 .15", "20  .3 .15"},
      {"####.##.##", "2024x0315", "2024.03.15", "2024.03.15"},
      {"9999.99", "2024.1", "2024.1 ", "2024.1 "},
      {"##:##", "12:30", "12:30", "12:30"},
      {"##:##", "+-:-", "+-:- ", "+-:- "},
      {"99:99", "9:5", "9 :5 ", "9 :5 "},
      {"99.99", "1231", "12.31", "12.31"},
      {"###-###", "123456", "123-456", "123-456"},
      {"999-999", "12-3", "12 -3  ", "12 -3  "},
      {"9999", "2a0b2", "202 ", "202 "},
      {"9999.99.99;0", "2024.03.15", "2024.03.15", "20240315"},
      {">LLL", "abc1", "ABC", "ABC"},
  };
  // Refused keys use up no position: "2a0b2" under "9999" closes up to "202 ". A separator typed
  // early pads its part instead, so "9:5" under "99:99" becomes "9 :5 ".
  for (const TypingCase& c : cases) {
    field->SetTextFormat(c.format);
    field->Clear();
    field->setFocus();
    // Home puts the caret on the first position, so the keys do not start where the previous case
    // left off.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, QString::fromLatin1(c.keys));
    EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.format << " keys " << c.keys;
    EXPECT_EQ(field->Text(), c.text) << c.format << " keys " << c.keys;
  }
}

TEST_F(EditWindow, EmptyDateFieldAndLengths) {
  field->SetTextFormat("9999.99.99");
  EXPECT_EQ(field->Text(), "    .  .  ");
  // Under a mask the mask decides the length, so the 3 is ignored and MaxLength() reports its ten
  // positions.
  field->SetMaxLength(3);
  EXPECT_EQ(field->MaxLength(), 10);
  // Setting a value splits it at the literals, unlike typing it: with no dot, the year takes
  // "2024" and "0315" is dropped. The same digits typed would fill month and day.
  field->SetText("20240315");
  EXPECT_EQ(field->Text(), "2024.  .  ");
  field->SetText("2024.3.5");
  EXPECT_EQ(shown(), QStringLiteral("2024.3 .5 "));
  EXPECT_EQ(field->Text(), "2024.3 .5 ");
  // A new format keeps the value.
  field->SetTextFormat("");
  // The padded text survives the loss of the mask as it stands, blanks included. The length then
  // reads 0, not the 3 asked for earlier.
  EXPECT_EQ(field->Text(), "2024.3 .5 ");
  EXPECT_EQ(field->MaxLength(), 0);
}

TEST_F(EditWindow, HangulTakesTwoPositions) {
  field->SetTextFormat("cccc");
  QTest::keyClick(field, Qt::Key_Home);
  // Each syllable is two bytes in CP949 and takes two positions, so two fill "cccc" and the third
  // finds no room.
  typeUnicode(field, QStringLiteral("가나다"));
  EXPECT_EQ(shown(), QStringLiteral("가나"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가나"));
  field->SetTextFormat("9999");
  field->Clear();
  QTest::keyClick(field, Qt::Key_Home);
  // The refused syllable must not move the caret, otherwise the "1" would land further right than
  // the first position.
  typeUnicode(field, QStringLiteral("가1"));
  EXPECT_EQ(field->Text(), "1   ");
}

TEST_F(EditWindow, BackspaceAndDeleteAtTheFirstPosition) {
  field->SetTextFormat("9999.99.99");
  field->SetText("2024.03.15");
  // Entering by setFocus() selects just the first position, not the whole value as Tab does. That
  // is why Delete below blanks one digit and leaves the rest of the date.
  field->clearFocus();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->Text(), "2024.03.15");
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(field->Text(), " 024.03.15");
  // Delete left the caret in place, so the digit fills the gap it made.
  QTest::keyClick(field, Qt::Key_9);
  EXPECT_EQ(field->Text(), "9024.03.15");
}

TEST_F(EditWindow, PasteLaysTheClipboardIntoTheMask) {
  field->SetTextFormat("9999.99.99");
  // The clipboard holds no dots, so the paste has to supply the mask's literals itself.
  QApplication::clipboard()->setText(QStringLiteral("20240315"));
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->Text(), "2024.03.15");
}

TEST_F(EditWindow, CutTakesTheSelectionAndKeepsTheLiterals) {
  field->SetTextFormat("9999.99.99");
  field->SetText("2024.03.15");
  QTest::keyClick(field, Qt::Key_Home);
  // Extends the selection from the first position through the last one, so the cut takes the
  // complete date with its dots. What stays behind is the empty mask at full width.
  QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2024.03.15"));
  EXPECT_EQ(field->Text(), "    .  .  ");
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->Text(), "2024.03.15");
}

TEST_F(EditWindow, ReadOnlyFieldIgnoresEveryChange) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  field->SetTextFormat("9999.99.99");
  field->SetText("2024.03.15");
  field->setReadOnly(true);
  // A valid date that differs from the field's, so a paste that got through would show in the
  // text.
  QApplication::clipboard()->setText(QStringLiteral("19990101"));
  for (const Case& c : {Case{"digit", Qt::Key_7, Qt::NoModifier},
                        Case{"delete", Qt::Key_Delete, Qt::NoModifier},
                        Case{"backspace", Qt::Key_Backspace, Qt::NoModifier},
                        Case{"cut", Qt::Key_X, Qt::ControlModifier},
                        Case{"paste", Qt::Key_V, Qt::ControlModifier}}) {
    // Puts the caret on the last digit, a position where the digit, delete and backspace cases
    // would each change an editable field.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, c.key, c.modifiers);
    EXPECT_EQ(field->Text(), "2024.03.15") << c.what;
  }
}

TEST_F(EditWindow, EscRestoresTheTextOfEntryAndDoesNotCloseTheWindow) {
  field->SetTextFormat("9999.99.99");
  field->SetText("2024.01.01");
  // Leaving and coming back makes "2024.01.01" the text of entry, the one Esc returns to. Setting
  // it while the field already had the focus is not what this test is about.
  after->setFocus();
  field->setFocus();
  // The caret stands on the first position after setFocus(), so the four digits overwrite only the
  // year.
  QTest::keyClicks(field, QStringLiteral("1999"));
  EXPECT_EQ(field->Text(), "1999.01.01");
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->Text(), "2024.01.01");
  EXPECT_TRUE(window.isVisible());
  // Unmodified, Esc is the window's again.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(EditWindow, EnterAndArrowsMoveBetweenFields) {
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(after->hasFocus());
  QTest::keyClick(after, Qt::Key_Up);
  EXPECT_TRUE(field->hasFocus());
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_TRUE(before->hasFocus());
  QTest::keyClick(before, Qt::Key_Down);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(window.isVisible());  // Enter did not press a default button

  // With both switches off, Down must stay in the field, and it must not upset the mask's
  // one-position selection either.
  field->SetKeyEnter(false);
  field->SetKeyArrow(false);
  field->SetTextFormat("9999.99.99");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText().size(), 1);  // still one position selected
}

// Typing over a part shown selected replaces that part, whoever selected
// it: a window's selectAll() after entering the field, or a selection set
// by code. "12" shown selected and "5" typed gives "5", never "52".
TEST_F(EditWindow, TypingOverAShownSelectionReplacesIt) {
  struct Case {
    const char* format;
    const char* value;
    int start, length;  // the selection set by the window, -1: selectAll()
    const char* text;
  } cases[] = {{"99", "12", -1, 0, "5 "},
               {"9999.99.99", "2024.05.15", 8, 2, "2024.05.5 "},
               {"9999.99.99", "2024.05.15", -1, 0, "5   .  .  "},
               {"99.99", "12.31", 3, 2, "12.5 "}};
  // The first key blanks the selected positions and then goes in at the first of them. With 8 and
  // 2 the day "15" becomes "5 ", and with selectAll() the date becomes "5   .  .  ", its dots
  // untouched.
  for (const Case& c : cases) {
    field->SetTextFormat(c.format);
    field->SetText(c.value);
    field->setFocus();
    if (c.start < 0)
      field->selectAll();
    else
      field->setSelection(c.start, c.length);
    QTest::keyClicks(field, QStringLiteral("5"));
    EXPECT_EQ(field->Text(), c.text) << c.format << " " << c.start;
  }
}

// A masked field entered by Tab or Enter shows selected exactly what the
// next keystroke replaces.
TEST_F(EditWindow, AFieldEnteredByTabOrEnterShowsWhatTypingReplaces) {
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    for (const char* format : {"99", "9999.99.99"}) {
      field->SetTextFormat(format);
      field->SetText(std::string(format) == "99" ? "12" : "2024.05.15");
      before->setFocus();
      QTest::keyClick(before, key);
      ASSERT_TRUE(field->hasFocus());
      // The expected text is built from the selection on screen, so the test holds however much an
      // entry selects: digits inside it turn blank, literals stay, and the 7 goes to its start.
      QString expected = shown();
      const int start = field->selectionStart();
      const int length = int(field->selectedText().size());
      // selectionStart() is -1 when nothing is selected, and start is used as an index below.
      ASSERT_GE(start, 0);
      for (int i = start; i < start + length; ++i)
        if (expected[i].isDigit()) expected[i] = QLatin1Char(' ');
      expected[start] = QLatin1Char('7');
      QTest::keyClicks(field, QStringLiteral("7"));
      EXPECT_EQ(shown(), expected) << format << " key " << key;
    }
  }
}

// Entered by Tab or Shift+Tab a masked field selects its whole value, so a
// day "13" typed over with "7" reads "7", never "73"; a click selects the
// one position under it, shown as the selection.
TEST_F(EditWindow, AFieldEnteredByTabOrShiftTabSelectsTheWholeValue) {
  const struct {
    const char* format;
    const char* value;
    const char* typed;
    const char* text;
  } cases[] = {{"99", "13", "7", "7 "},
               {"9999.99.99", "2024.05.15", "2023", "2023.  .  "},
               {"99:99", "09:30", "1", "1 :  "}};
  for (const auto& c : cases) {
    // The field is entered from both sides, since Tab arrives from the field before it and
    // Shift+Tab from the one after.
    for (bool backwards : {false, true}) {
      field->SetTextFormat(c.format);
      field->SetText(c.value);
      TxEdit* from = backwards ? after : before;
      from->setFocus();
      if (backwards) {
        QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
      } else {
        QTest::keyClick(from, Qt::Key_Tab);
      }
      ASSERT_TRUE(field->hasFocus()) << c.format << " backwards " << backwards;
      EXPECT_EQ(field->selectedText(), shown()) << c.format << " backwards " << backwards;
      // Only the first key replaces the selection; the following ones carry on from there. "2023"
      // over a full date therefore leaves the year and two blank parts, not just its last digit.
      QTest::keyClicks(field, QString::fromLatin1(c.typed));
      EXPECT_EQ(field->Text(), c.text) << c.format << " backwards " << backwards;
    }
  }
  field->SetTextFormat("9999.99.99");
  field->SetText("2024.05.15");
  after->setFocus();
  // Which position a third of the width hits depends on the font, so only the size of the
  // selection is checked.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 3, field->height() / 2));
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText().size(), 1);
}

// The stored form: an untouched field gives back what it was given byte for
// byte; what the operator typed is stored without the mask's padding, and
// a field he left blank is stored blank.
TEST_F(EditWindow, StoredTextIsTheValueGivenOrWhatWasTyped) {
  field->SetTextFormat("####-#########");
  // The value splits at its first dash: "02" is padded to four, and "555-1234" goes into the nine
  // positions behind the literal. The second dash is an ordinary character there, as "#" accepts
  // it.
  field->SetText("02-555-1234");
  EXPECT_EQ(field->Text(), "02  -555-1234 ");
  EXPECT_EQ(field->StoredText(), "02-555-1234");
  // The mask has room for only "0212" in front of its dash, so a stored value rebuilt from the
  // shown text would lose digits. Untouched, the field returns the given value instead.
  field->SetText("0212345678");  // stored without its dash: kept whole while untouched
  EXPECT_EQ(field->StoredText(), "0212345678");
  field->SetText("");
  EXPECT_EQ(field->StoredText(), "");
  field->SetTextFormat("999-999");
  after->setFocus();
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("12-3"));
  EXPECT_EQ(field->Text(), "12 -3  ");
  EXPECT_EQ(field->StoredText(), "12-3");
  // Deleting the full selection leaves "   -   ". The literal alone does not count as content, so
  // the stored text is empty.
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(field->StoredText(), "");
  // Without a mask there is no padding to strip, so the trailing blank belongs to the value.
  field->SetTextFormat("");
  field->SetText("as is ");
  EXPECT_EQ(field->StoredText(), field->Text());
}

// A number field holds as many digits as its format: the widest value typed
// is kept whole with its separators, one digit more is refused as typed.
TEST_F(EditWindow, ANumberFieldHoldsTheDigitsOfItsFormat) {
  const struct {
    const char* format;
    const char* widest;
    const char* shown;
  } cases[] = {{"999,999,999", "999999999", "999,999,999"},
               {"9,999,999", "1234567", "1,234,567"},
               {"99,999,999", "12345678", "12,345,678"}};
  for (const auto& c : cases) {
    field->SetTextFormat(c.format);
    field->SetMaxLength(5);  // a designed length never cuts the number
    field->Clear();
    after->setFocus();
    field->setFocus();
    // Types one digit too many. The comparison is against the plain digits because the separators
    // appear only on leaving the field.
    QTest::keyClicks(field, QString::fromLatin1(c.widest) + QLatin1Char('9'));
    EXPECT_EQ(shown().trimmed(), QString::fromLatin1(c.widest)) << c.format;
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(shown().trimmed(), QString::fromLatin1(c.shown)) << c.format;
    // Back in the field, the text now contains separators. They must neither make room for another
    // digit nor be lost when that digit is refused.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("1"));
    EXPECT_EQ(shown().trimmed(), QString::fromLatin1(c.shown)) << c.format << " one more digit";
  }
}

// A masked field shows nothing selected while another field has the focus,
// whether its value was set, its mask changed, or the operator left it.
TEST_F(EditWindow, AMaskedFieldWithoutTheFocusShowsNoSelection) {
  struct Case {
    const char* format;
    const char* value;
  } cases[] = {{"9999.99.99", "2024.05.15"}, {"99:99", "09:30"}, {"999-9999-9999", "010-1234-5678"},
               {"99", ""}};
  for (const Case& c : cases) {
    // Takes the focus away first, so that format and value arrive in a field that is not being
    // edited.
    after->setFocus();
    field->SetTextFormat(c.format);
    field->SetText(c.value);
    EXPECT_FALSE(field->hasSelectedText()) << c.format << " set without the focus";
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(after->hasFocus());
    // Sets the value again after a real entry and exit, when a selection left over from editing
    // could reappear.
    field->SetText(c.value);
    EXPECT_FALSE(field->hasSelectedText()) << c.format << " after leaving";
    field->SetTextFormat(c.format);
    EXPECT_FALSE(field->hasSelectedText()) << c.format << " mask set again";
  }
}

TEST_F(EditWindow, NumberModeFormatsOnLeaving) {
  field->SetTextFormat("999,999,999");
  field->SetText("1234567");
  // The number is right-aligned to the format's width: nine characters with separators and two
  // blanks make eleven.
  EXPECT_EQ(field->Text(), "  1,234,567");
  field->Clear();
  after->setFocus();
  // A blank number stays blank on leaving, as eleven spaces; it does not turn into 0.
  EXPECT_EQ(field->Text(), std::string(11, ' '));
  field->setFocus();
  // Selects the eleven blanks so that typing replaces them. During editing the text is the bare
  // "1234", and padding and comma come back on leaving.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("1234"));
  EXPECT_EQ(field->Text(), "1234");
  after->setFocus();
  EXPECT_EQ(field->Text(), "      1,234");
}

TEST_F(EditWindow, RequiredPositionKeepsTheFocusOnEnter) {
  // Has to exist before Return is pressed, so that the message raised by the refusal is recorded
  // in texts().
  ScriptedMessageBoxes boxes;
  field->SetTextFormat("00");
  field->setFocus();
  // "0" marks a required digit, so one digit leaves position 1 empty and Return must not move on.
  QTest::keyClicks(field, QStringLiteral("1"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(field->hasFocus());
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(boxes.texts()[0],
            QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
  // After the refusal the caret is on the missing position, so the "2" completes "12" without
  // touching the "1".
  QTest::keyClicks(field, QStringLiteral("2"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(field->Text(), "12");
}

TEST_F(EditWindow, TextWithoutKoreanCodePageFormIsRefused) {
  ScriptedMessageBoxes boxes;
  field->SetText(cp949::fromUtf8Lossy("가"));
  // Qt's own setText() is held to the same rule as typing: the text is refused as a whole, the old
  // one stays, and a message appears. The typed letter below brings the second message.
  field->setText(QStringLiteral("ก"));  // Thai: no CP949 form
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가"));
  QTest::keyClick(field, Qt::Key_End);
  typeUnicode(field, QStringLiteral("ก"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가"));
  EXPECT_EQ(boxes.texts().size(), 2);
  EXPECT_EQ(boxes.texts()[0], cp949::unencodableMessage());
}

TEST_F(EditWindow, PlainMaxLengthCountsBytes) {
  field->SetMaxLength(5);
  // Two syllables take four of the five bytes. The third would need a sixth, so it is refused
  // whole, and the byte left over still takes the "a" below.
  typeUnicode(field, QStringLiteral("가나다"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가나"));
  QTest::keyClicks(field, QStringLiteral("a"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가나a"));
}

TEST_F(EditWindow, FullPlainFieldRefusesEveryFurtherCharacter) {
  field->SetMaxLength(4);
  // Here the limit is reached exactly. The further syllables and the single-byte letters must
  // neither be added nor push out what is already there.
  typeUnicode(field, QStringLiteral("가나다라마바"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가나"));
  QTest::keyClicks(field, QStringLiteral("abc"));
  EXPECT_EQ(field->Text(), cp949::fromUtf8Lossy("가나"));
}

}  // namespace
