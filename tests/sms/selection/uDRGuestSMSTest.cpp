// The customer selection over the sample data folder: the statistics
// columns, F8 exclusion, F9 with and without marks (the question, the
// filter handed over, the popup switched off meanwhile), F7's register of
// the marked customers or of all, and F11's selection in text-message mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <set>

#include "DataFolderFixture.h"
#include "RegisterPrintToText.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TestText.h"
#include "common/edit/xEdit.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/uDRGuestScope.h"
#include "platform/table/Table.h"
#include "sms/selection/GuestSmsRules.h"
#include "sms/RecipientList.h"
#include "sms/selection/uDRGuestSMS.h"
#include "sms/uSMS.h"

namespace {

// Members are built in the order written: `dir` comes first because `program` takes its path, and
// it is destroyed last. A send opens no sender window; the function from `link` records what the
// customer window handed over in `sentTo`, `filterSent` and `popupWhileSending`. That function
// captures `this`, so a window must not outlive the fixture.
struct GuestSMSTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  std::vector<std::vector<std::string>> sentTo;
  std::string filterSent;
  // Starts true, so a false value proves both that a send happened and that the popup was off
  // during it.
  bool popupWhileSending = true;

  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test runs against a half-built
    // folder.
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir / "DATA").isOk());
    context = senderContext(dir, QDateTime::currentDateTime());
    // Switched on explicitly, otherwise a test could not tell "switched off for the send" from
    // "was off all along".
    context->setPopupEnabled(true);
  }
  SmsSenderLink link() {
    return [this](QWidget*, const SmsSendRequest& request) {
      // Filter and popup state are read at the moment of the call because the window puts both
      // back once the send is over.
      filterSent = request.dataSet->filter();
      popupWhileSending = context->popupEnabled();
      std::vector<std::string> phones;
      for (const auto& entry :
           sms::listFromTable(*request.dataSet, request.nameField, request.phoneField).entries)
        phones.push_back(entry.phone);
      // One entry goes in per call, even when the filter leaves nobody. `sentTo.size()` therefore
      // counts sends, and an empty inner list differs from no send at all.
      sentTo.push_back(phones);
      return true;
    };
  }
  // The grid row of customer `name` (rows stand in natural order).
  static int rowOf(const TFormDRGuestSMS& window, const QString& name) {
    for (int row = 0; row < window.grid()->model()->rowCount(); ++row)
      if (window.grid()->model()->index(row, 2).data().toString() == name) return row;
    // No such customer gives -1, which is why a test that depends on the row checks it with
    // ASSERT_GE first.
    return -1;
  }
  static QString cell(const TFormDRGuestSMS& window, int row, int column) {
    return window.grid()->model()->index(row, column).data().toString();
  }
  // The scope window the next key opens chooses customers 1 to 3 by number.
  static void whenScopeAsksChooseNumbersOneToThree() {
    // The key that opens the scope window blocks until that window closes, so the work is queued
    // beforehand and runs inside the dialog's own event loop. Nothing may process events between
    // this call and the key, or the timer fires while no dialog is open.
    QTimer::singleShot(0, [] {
      auto* scope = qobject_cast<TFormDRGuestScope*>(QApplication::activeModalWidget());
      // ASSERT leaves only the lambda, not the test. It is here to keep a null pointer from being
      // used in the lines below.
      ASSERT_NE(scope, nullptr);
      scope->tickBox(ScopeKey::SLM05)->setChecked(true);
      scope->fromField(ScopeKey::SLM05)->SetText("1");
      scope->toField(ScopeKey::SLM05)->SetText("3");
      scope->Ok();
    });
  }
  // Enter on each named customer.
  static void mark(TFormDRGuestSMS& window, const std::vector<QString>& names) {
    for (const QString& name : names) {
      // Enter acts on the current row, so each name has to be looked up and made current before
      // its key.
      window.grid()->setCurrentIndex(window.grid()->model()->index(rowOf(window, name), 0));
      QTest::keyClick(window.grid(), Qt::Key_Return);
    }
  }
  // The names of the customers whose SLM99 is `token`, the view's filter kept.
  std::set<QString> carrying(TFormDRGuestSMS& window, const std::string& token) {
    // This is the window's own table and not a copy, so the filter set below would change what the
    // grid shows. It is saved here and put back before returning; the record position is not.
    xb::Table& drm = window.customers();
    const std::string filter = drm.filter();
    // EXPECT and not ASSERT: gtest's fatal checks need a function that returns void, and this one
    // returns a set.
    EXPECT_TRUE(drm.setFilter(selectedFilter(token)).isOk());
    std::set<QString> names;
    // The walk visits just the rows the token filter lets through, and stops at the end of the
    // table or at the first status that is not ok. Collecting into a set makes the comparison
    // independent of table order.
    for (xb::Status s = drm.goTop(); s.isOk() && !drm.eof(); s = drm.skip(1))
      names.insert(cp949::toQString(drm.getTrimmed("SLM01")));
    EXPECT_TRUE(drm.setFilter(filter).isOk());
    return names;
  }
};

// The register prints into a text file through the scripted print window.
struct GuestSMSPrintTest : GuestSMSTest {
  RegisterPrintToText print{dir};

  void SetUp() override {
    // An override replaces the base SetUp, so without this call there would be no sample data and
    // no context.
    GuestSMSTest::SetUp();
    // The template names SLM01, the column that holds the customer's name, because names are what
    // the F7 test searches the printed text for.
    print.writeTemplate("DRPRT#02.txt", "\r\n\r\n\r\n.HEAD\r\n\r\n\r\n\r\n.SLM01\r\n\r\n\r\n");
  }
};

TEST_F(GuestSMSTest, ShowsStatisticsAndExcludesWithF8) {
  TFormDRGuestSMS window(*context, link());
  window.show();
  const int kim = rowOf(window, QStringLiteral("김철수"));
  ASSERT_GE(kim, 0);
  EXPECT_EQ(cell(window, kim, 7), QStringLiteral("2"));
  EXPECT_EQ(cell(window, kim, 8), QStringLiteral("30,000"));
  // A customer without statistics shows a blank cell and not "0". An empty text compares equal to
  // QString().
  EXPECT_EQ(cell(window, rowOf(window, QStringLiteral("이영희")), 7), QString());
  window.grid()->setCurrentIndex(window.grid()->model()->index(kim, 0));
  // F8 is a toggle on the current row: the first press writes the exclusion text, the second takes
  // it away again.
  QTest::keyClick(&window, Qt::Key_F8);
  EXPECT_EQ(cell(window, kim, 1), QStringLiteral("전송제외"));
  QTest::keyClick(&window, Qt::Key_F8);
  EXPECT_EQ(cell(window, kim, 1), QString());
}

// A deleted customer is neither listed nor counted, in the counter as in
// the multi-condition question's whole; the list shows a page of rows.
TEST_F(GuestSMSTest, ADeletedCustomerIsNotCountedAndAPageOfRowsShows) {
  {
    // The table lives in its own block so that it is closed before the window opens the same file.
    xb::Table drm;
    ASSERT_TRUE(drm.open(dir / "DATA" / "DRM.DBF"));
    uint32_t deleted = 0;
    ASSERT_TRUE(drm.deleteWhere("SLM01 = " + xb::quoteLiteral(cp("박민수")), &deleted).isOk());
    // Proves the name matched exactly one row; with nothing deleted, the counts below would test
    // nothing.
    ASSERT_EQ(deleted, 1u);
  }
  // A second script on top of the fixture's `boxes`. It receives the question asked below, so
  // `texts()` starts empty and index 0 is that question.
  ScriptedMessageBoxes answers;
  answers.answer(false);
  TFormDRGuestSMS window(*context, link());
  window.show();
  // Lets the pending layout work run, since the viewport's height is measured below.
  QApplication::processEvents();
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  EXPECT_EQ(window.counterLabel()->text(), QStringLiteral("2 / 2"));
  // Room for 15 rows is demanded although only two exist: the height must not shrink to fit the
  // content.
  EXPECT_GE(window.grid()->viewport()->height(),
            15 * window.grid()->verticalHeader()->defaultSectionSize());

  whenScopeAsksChooseNumbersOneToThree();
  QTest::keyClick(&window, Qt::Key_F11);
  ASSERT_EQ(answers.texts().size(), 1);
  // The whole is given as 2 although the range asked for was 1 to 3, so the deleted customer is
  // missing from the question's total too.
  EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("전체 2개중에"))) << answers.texts()[0].toStdString();
}

TEST_F(GuestSMSTest, SendWithoutMarksAsksAndSendsToEveryMobileCustomer) {
  TFormDRGuestSMS window(*context, link());
  window.show();
  QTest::keyClick(&window, Qt::Key_F9);  // answered No
  EXPECT_TRUE(sentTo.empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.texts().back(),
            QStringLiteral(
                "자료수에 따라 처리시간이 오래 걸릴수 있습니다.\r\r전체 고객을 처리하시겠습니까?"));
  // Without a scripted answer the box counts as No, so Yes has to be set before the second press.
  boxes.answer(true);
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  // One number for three customers: consent to "all customers" still goes through
  // `mayReceiveFilter`, which drops the land line and the customer without a telephone.
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01012345678"}));
  EXPECT_EQ(filterSent, sms::mayReceiveFilter());
  EXPECT_FALSE(popupWhileSending);
  // Together with the line above this shows the popup off during the send and on again afterwards.
  // The next check does the same for the filter, which must be gone from the window's table.
  EXPECT_TRUE(context->popupEnabled());
  EXPECT_EQ(window.customers().filter(), "");
}

TEST_F(GuestSMSTest, MarkedButExcludedCustomersAreNotSentTo) {
  TFormDRGuestSMS window(*context, link());
  window.show();
  const int kim = rowOf(window, QStringLiteral("김철수"));
  window.grid()->setCurrentIndex(window.grid()->model()->index(kim, 0));
  QTest::keyClick(window.grid(), Qt::Key_Return);
  EXPECT_EQ(cell(window, kim, 0), QStringLiteral("선택"));
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01012345678"}));
  EXPECT_EQ(filterSent, sms::markedReceiversFilter(window.token()));

  // F8 works on the current row, so Kim is made current again after the send.
  window.grid()->setCurrentIndex(window.grid()->model()->index(kim, 0));
  QTest::keyClick(&window, Qt::Key_F8);
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 2u);
  // Kim still carries the mark but is now excluded, so the marked filter lets nobody through. F9
  // does not fall back to all customers: the send is called with an empty list.
  EXPECT_TRUE(sentTo[1].empty());
  // With a mark present F9 goes straight to the send; neither press asked the question that an
  // unmarked F9 asks.
  EXPECT_TRUE(boxes.shown().empty());
}

// The hidden messenger button: the export window counts the marked
// customers that take messages, or every customer when none is marked.
TEST_F(GuestSMSTest, HiddenMessengerButtonOpensTheExportOverTheSelection) {
  TFormDRGuestSMS window(*context, link());
  window.show();
  auto* arreo = window.findChild<QPushButton*>(QStringLiteral("BitBtnArreo"));
  ASSERT_NE(arreo, nullptr);
  EXPECT_FALSE(arreo->isVisible());
  auto counterOfExport = [&] {
    QString counter;
    // Capturing by reference works because `click()` returns only after the export window has
    // closed, so `counter` is still alive when the timer fires inside it.
    QTimer::singleShot(0, [&] {
      auto* board = qobject_cast<TFormSMS*>(QApplication::activeModalWidget());
      // If another window or none is open, the counter stays empty and the caller's comparison
      // fails, with no null pointer used.
      if (board == nullptr) return;
      counter = board->counterLabel()->text();
      // Closes the modal window; otherwise `click()` would never return.
      board->reject();
    });
    arreo->click();
    return counter;
  };
  const int all = window.grid()->model()->rowCount();
  EXPECT_EQ(counterOfExport(), QStringLiteral("전송 대상 : 총 %1").arg(all));
  mark(window, {QStringLiteral("김철수"), QStringLiteral("이영희")});
  window.grid()->setCurrentIndex(
      window.grid()->model()->index(rowOf(window, QStringLiteral("김철수")), 0));
  QTest::keyClick(&window, Qt::Key_F8);  // excluded from messages for good
  // Two are marked and Kim is excluded, which leaves Lee. Lee has only a land line and still
  // counts here, unlike in the text-message selection.
  EXPECT_EQ(counterOfExport(), QStringLiteral("전송 대상 : 총 1"));
  EXPECT_TRUE(window.customers().filter().empty());
}

TEST_F(GuestSMSPrintTest, F7PrintsTheMarkedCustomersElseAllAndComesBack) {
  const QString kim = QStringLiteral("김철수"), lee = QStringLiteral("이영희"),
                park = QStringLiteral("박민수");
  struct Case {
    const char* name;
    std::vector<QString> marked;
    std::vector<QString> printed;
  };
  const Case cases[] = {{"nobody marked: every customer", {}, {kim, lee, park}},
                        {"the marked customers only", {kim, park}, {kim, park}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormDRGuestSMS window(*context, link());  // a fresh token: earlier marks lapse
    window.show();
    mark(window, c.marked);
    const int row = rowOf(window, lee);
    // Set after the marking, which moves the current row itself, so the last check can show that
    // printing comes back to Lee.
    window.grid()->setCurrentIndex(window.grid()->model()->index(row, 0));
    // Must come before F7, because the print window has to find its choice already made when it
    // opens.
    print.chooseTextOutput();
    QTest::keyClick(&window, Qt::Key_F7);
    const QString out = print.printed();
    EXPECT_TRUE(out.contains(QStringLiteral("고 객 관 리 대 장")));
    // Every name is checked in both directions: a printed customer must appear, and an unmarked
    // one must be absent when others carry marks.
    for (const QString& name : {kim, lee, park})
      EXPECT_EQ(out.contains(name), std::count(c.printed.begin(), c.printed.end(), name) == 1)
          << name.toStdString();
    EXPECT_EQ(window.customers().filter(), "");
    EXPECT_EQ(window.grid()->model()->rowCount(), 3);
    EXPECT_EQ(window.grid()->currentIndex().row(), row);
  }
}

TEST_F(GuestSMSTest, F11MarksOnlyCustomersThatTakeMessagesAndMayShowOnlyThem) {
  const QString kim = QStringLiteral("김철수");
  struct Case {
    const char* name;
    ScopeKey key;
    const char *from, *to;
    bool accept, showOnly;
    std::set<QString> marked;
    int rowsShown;
  };
  // Kim alone has a mobile number: the land line (Lee) and no telephone
  // (Park) are never marked, whichever condition they meet.
  const Case cases[] = {
      {"card condition, shown alone", ScopeKey::SLM05, "1", "3", true, true, {kim}, 1},
      {"statistics condition, all shown", ScopeKey::DRS07, "1", "9", true, false, {kim}, 3},
      {"nobody may receive: no question", ScopeKey::SLM05, "2", "3", true, false, {}, 3},
      {"cancelled", ScopeKey::SLM05, "1", "3", false, false, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "LOG" / "DRSCOPE.INI");  // no ticks kept from a case before
    ScriptedMessageBoxes answers;
    // Set in every case, though the cases that mark nobody ask no question and leave it unused.
    answers.answer(c.showOnly);
    TFormDRGuestSMS window(*context, link());
    window.show();
    mark(window, {kim});  // lapses with the token F11 draws
    const std::string before = window.token();
    // `c` refers to an element of `cases`, which outlives the loop pass, so the queued lambda may
    // hold it by reference.
    QTimer::singleShot(0, [&c] {
      auto* scope = qobject_cast<TFormDRGuestScope*>(QApplication::activeModalWidget());
      ASSERT_NE(scope, nullptr);
      // F11 must open the scope window in its text-message mode; this flag is what sets it apart
      // from an ordinary selection.
      ASSERT_TRUE(scope->SmsOnly);
      scope->tickBox(c.key)->setChecked(true);
      scope->fromField(c.key)->SetText(c.from);
      scope->toField(c.key)->SetText(c.to);
      if (c.accept)
        scope->Ok();
      else
        scope->reject();
    });
    QTest::keyClick(&window, Qt::Key_F11);
    // The token changes even when the scope window is cancelled, so F11 clears earlier marks in
    // any case. Kim's mark from above is therefore gone in the last two cases.
    EXPECT_NE(window.token(), before);
    EXPECT_EQ(carrying(window, window.token()), c.marked);
    // The question is asked only if something was marked. In the third case numbers 2 and 3 are
    // Lee and Park, neither of whom can be marked, so no box appears.
    EXPECT_EQ(answers.texts().size(), c.marked.empty() ? 0 : 1);
    if (!c.marked.empty()) {
      EXPECT_EQ(answers.texts()[0], QStringLiteral("전체 3개중에\n1개의 자료가 선택되었습니다."
                                                   "\n\n선택된 자료만 보시겠습니까?"));
    }
    // Yes to the question narrows the grid to the one marked row; No, or no question, leaves all
    // three.
    EXPECT_EQ(window.grid()->model()->rowCount(), c.rowsShown);
    EXPECT_EQ(cell(window, rowOf(window, kim), 0),
              c.marked.empty() ? QString() : QStringLiteral("선택"));
  }
}

TEST_F(GuestSMSTest, F9SendsWhatF11SelectedAndF12ShowsEveryCustomerAgain) {
  boxes.answer(true);  // only the selected rows
  // Queued before the window exists, which works only because nothing up to the F11 key runs the
  // event loop.
  whenScopeAsksChooseNumbersOneToThree();
  TFormDRGuestSMS window(*context, link());
  window.show();
  QTest::keyClick(&window, Qt::Key_F11);
  ASSERT_EQ(window.grid()->model()->rowCount(), 1);
  // The rows F11 marked count like rows marked with Enter: F9 sends them without asking, under the
  // filter for the current token.
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01012345678"}));
  EXPECT_EQ(filterSent, sms::markedReceiversFilter(window.token()));

  EXPECT_EQ(window.grid()->model()->rowCount(), 3);  // the send ends on the whole table

  boxes.answer(true);
  QTimer::singleShot(0, [] {  // the conditions are kept from the last time
    if (auto* scope = qobject_cast<TFormDRGuestScope*>(QApplication::activeModalWidget()))
      scope->Ok();
  });
  QTest::keyClick(&window, Qt::Key_F11);
  ASSERT_EQ(window.grid()->model()->rowCount(), 1);
  const std::string selected = window.token();
  QTest::keyClick(&window, Qt::Key_F12);
  // F12 draws a new token besides clearing the filter, so the selection itself lapses and not just
  // the narrowed view.
  EXPECT_NE(window.token(), selected);
  EXPECT_EQ(window.customers().filter(), "");
  EXPECT_EQ(window.grid()->model()->rowCount(), 3);
}

}  // namespace
