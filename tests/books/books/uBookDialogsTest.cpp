// The books' find dialog on a small book: field choice kept in SLFOUND.INI,
// the scope flip that lets the next search go on after a hit, the message
// at the end, the empty-text rule; the order dialog's keys.
#include <QRadioButton>

#include "BookWindowFixture.h"
#include "books/books/BookFind.h"
#include "books/books/uBookFound.h"
#include "common/xModuleSettings.h"

using namespace bookwindow;

namespace {

// Searches a three-row loan book whose bank names are "NH bank", blank and "nh BANK", first
// through the dialog and then through findRow directly. The dialog moves the book's own record
// pointer, so the tests read each hit from recNo. Its scope starts at the top, flips to going on
// after a hit, and returns to the top when the text changes. The order dialog's key rules need no
// book and are checked as plain functions.
class FindDialog : public BookWindowTest {
 protected:
  xb::Table book;
  void SetUp() override {
    BookWindowTest::SetUp();
    for (const char* bank : {"NH bank", "", "nh BANK"}) {
      addRow(dir / "SLLENT.DBF", {{"SLB01", "2024.05.01"}, {"SLB03", bank}});
    }
    XB_ASSERT_OK(SLLENTTableOpen(book, dir.path()));
  }
};

TEST_F(FindDialog, EachSearchGoesOnAfterTheLastHitUntilTheEndIsTold) {
  TFormBookFound dialog(book, lentFoundForm(), context.programLogFolder());
  dialog.show();
  dialog.ChooseItem(1);
  dialog.SetSearchText(QStringLiteral(" nh "));
  EXPECT_TRUE(dialog.fromStart());
  dialog.Search();
  EXPECT_EQ(book.recNo(), 1u);
  EXPECT_EQ(dialog.resultText(), QStringLiteral("2024.05.01, NH bank"));
  EXPECT_FALSE(dialog.fromStart());
  dialog.Search();
  // Record 2 is passed over because its bank is blank; the blanks around the typed " nh " do not
  // count.
  EXPECT_EQ(book.recNo(), 3u);
  EXPECT_TRUE(boxes.shown().empty());
  dialog.Search();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."));
  EXPECT_TRUE(book.eof());
  dialog.SetSearchText(QStringLiteral("NH"));  // a new text starts from the top again
  EXPECT_TRUE(dialog.fromStart());
  dialog.close();
  // The item chosen above is in the settings once the dialog is closed.
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "LentFound"), 1);
}

TEST_F(FindDialog, TheMatchRulesOfCaseMiddleAndEmptyText) {
  const struct {
    const char* text;
    bool caseSensitive, middle;
    // Record numbers start at 1, which leaves 0 free for a miss. Case-sensitive "nh" skips record
    // 1 and hits 3; "bank" without `middle` does not match inside a name; empty text without
    // `middle` finds the blank record 2.
    uint32_t hit;  // 0: none
  } cases[] = {{"nh", false, true, 1},       {"nh", true, true, 3}, {"bank", false, false, 0},
               {"NH BANK", false, false, 1}, {"", false, true, 0},  {"", false, false, 2}};
  for (const auto& c : cases) {
    books::FindRequest r{c.text, "SLB03", c.caseSensitive, c.middle, true};
    // The table is shared by all cases, so a hit must not depend on where the previous search
    // stopped: record 1 is found again after a miss.
    const bool found = books::findRow(book, r);
    EXPECT_EQ(found ? book.recNo() : 0u, c.hit) << c.text << " " << c.caseSensitive << c.middle;
  }
}

TEST(OrderKeys, DigitsAndLettersPickTheirItemAndThePastTheLastItem) {
  const struct {
    char key;
    bool closes;
    int item;
  } cases[] = {{'1', true, 0}, {'2', true, 1}, {'5', true, 1},  {':', true, -1}, {'@', true, -1},
               {'A', true, 1}, {'E', true, 1}, {'F', false, 1}, {'0', false, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(books::orderKeyCloses(c.key), c.closes) << c.key;
    // With two items, '5' is held to the last one, index 1. ':' and '@' lie between the digits and
    // letters in ASCII and close without picking, while 'F' picks the last item but does not
    // close.
    EXPECT_EQ(books::orderKeyItem(c.key, 2), c.item) << c.key;
  }
}

}  // namespace
