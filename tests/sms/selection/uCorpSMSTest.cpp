// The shop selection over the sample data folder: Enter marks and unmarks,
// F12 lets the marks lapse, F9 hands the marked shops (or, with none
// marked, every shop without a question) to the sender link, F7 prints the
// register of the marked shops or of all, F11 marks what the conditions
// pass and reports it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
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
#include "customers/selection/uCorpScope.h"
#include "data/tables/ShopTables.h"
#include "platform/table/Table.h"
#include "sms/RecipientList.h"
#include "sms/selection/uCorpSMS.h"

namespace {

// Drives the shop selection window by key presses over a data folder with two shops and checks
// what reaches the sender, the printer and the table. The window gets a recording link in place of
// a real sender, which notes each request and the table filter in force at that moment. A mark is
// a row whose SLM99 equals the window's current token, so the tests read marks back by filtering
// on that token. Dialogs that block are answered by a callback queued before the key is pressed.
struct CorpSMSTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  std::vector<std::vector<std::string>> sentTo;  // entries per F9
  SmsSendRequest last;
  std::string filterSent;

  void SetUp() override {
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir / "DATA").isOk());
    context = senderContext(dir, QDateTime::currentDateTime());
  }
  SmsSenderLink link() {
    return [this](QWidget*, const SmsSendRequest& request) {
      last = request;
      // The filter has to be copied during the call: the window clears it once the link returns,
      // so reading it later through the request would give an empty text.
      filterSent = request.dataSet->filter();
      std::vector<std::string> names;
      // Builds the recipient list under the filter the window has set, so shops without a usable
      // number drop out here. Despite its name, the vector collects phone numbers.
      for (const auto& entry :
           sms::listFromTable(*request.dataSet, request.nameField, request.phoneField).entries)
        names.push_back(entry.phone);
      sentTo.push_back(names);
      return true;
    };
  }
  static QString markCell(const TFormCorpSMS& window, int row) {
    return window.grid()->model()->index(row, 0).data().toString();
  }
  // The names of the shops whose SLM99 is the window's token.
  static std::set<QString> marked(TFormCorpSMS& window) {
    // This is the window's own table, not a second handle, so the filter is taken off again before
    // returning; later checks then see the table unfiltered. The walk ends at the last matching
    // row or at the first failing status.
    xb::Table& slc = window.shops();
    std::set<QString> names;
    EXPECT_TRUE(slc.setFilter(selectedFilter(window.token())).isOk());
    for (xb::Status s = slc.goTop(); s.isOk() && !slc.eof(); s = slc.skip(1))
      names.insert(cp949::toQString(slc.getTrimmed("SLM01")));
    EXPECT_TRUE(slc.setFilter("").isOk());
    return names;
  }
  // Answers the conditions dialog F11 opens: `name` in the shop name, or
  // no condition when empty; OK or Cancel.
  static void onScope(const char* name, bool ok) {
    // Must be queued before F11 is pressed, because the key press does not return while the modal
    // dialog is open; the dialog's own event loop runs this callback. The name is captured as a
    // bare pointer, so it has to outlive the call, as the string literals passed here do.
    QTimer::singleShot(0, [name, ok] {
      auto* scope = qobject_cast<TFormCorpScope*>(QApplication::activeModalWidget());
      ASSERT_NE(scope, nullptr);
      scope->tickBox(ShopScopeKey::SLM01)->setChecked(*name != 0);
      scope->fromField(ShopScopeKey::SLM01)->SetText(cp(name));
      ok ? scope->accept() : scope->reject();
    });
  }
};

// The register prints into a text file through the scripted print window.
struct CorpSMSPrintTest : CorpSMSTest {
  RegisterPrintToText print{dir};

  // The base SetUp runs first because it builds the data folder and the context. The template
  // includes .SLM01, the shop name field, which the F7 test looks for in the output.
  void SetUp() override {
    CorpSMSTest::SetUp();
    print.writeTemplate(
        "SLPRT#C0.TXT",
        "[.TITLE      ]\r\nP.PG\r\n\r\n\r\n\r\nNo\r\n-\r\n.SEQ .SLM05     .SLM01\r\n"
        "  .JUSO\r\n==\r\nend\r\n");
  }
};

TEST_F(CorpSMSTest, EnterMarksAndF9SendsTheMarkedShops) {
  TFormCorpSMS window(*context, link());
  window.show();
  EXPECT_EQ(window.token().size(), 4u);
  // Only the first shop marked: it has no mobile number, so nobody is listed.
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
  QTest::keyClick(window.grid(), Qt::Key_Return);
  EXPECT_EQ(markCell(window, 0), QStringLiteral("선택"));
  // Enter also steps down, from row 0 to row 1, and the counter follows as 2 / 2. That is why row
  // 0 is selected again before the unmarking Enter below.
  EXPECT_EQ(window.grid()->currentIndex().row(), 1);
  EXPECT_EQ(window.counterLabel()->text(), QStringLiteral("2 / 2"));

  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  // One call with an empty list: the link was reached with the filter on the marked shop, and that
  // shop yielded no recipient.
  EXPECT_TRUE(sentTo[0].empty());
  EXPECT_EQ(filterSent, selectedFilter(window.token()));
  EXPECT_EQ(last.nameField, "SLC08");
  EXPECT_EQ(last.initialMessage, cp("[[성명]] 메세지를 적으세요."));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(window.shops().filter(), "");

  // Enter again unmarks.
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
  QTest::keyClick(window.grid(), Qt::Key_Return);
  EXPECT_EQ(markCell(window, 0), QString());
}

TEST_F(CorpSMSTest, F12LetsTheMarksLapseAndF9ThenSendsToEveryShop) {
  TFormCorpSMS window(*context, link());
  window.show();
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
  QTest::keyClick(window.grid(), Qt::Key_Return);
  const std::string old = window.token();
  QTest::keyClick(&window, Qt::Key_F12);
  // Marks are tied to the token, so once it changes, row 0 no longer counts as marked and F9 finds
  // nobody marked.
  EXPECT_NE(window.token(), old);
  EXPECT_EQ(markCell(window, 0), QString());
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  // Both shops are offered without a filter, yet one number results, since the first shop has no
  // mobile number.
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01098765432"}));
  EXPECT_EQ(filterSent, "");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CorpSMSPrintTest, F7PrintsTheMarkedShopsElseAllAndComesBack) {
  const QString hanbit = QStringLiteral("한빛호텔"), byeolbit = QStringLiteral("별빛주점");
  struct Case {
    const char* name;
    std::vector<int> markedRows;
    std::set<QString> printed;
  };
  const Case cases[] = {{"nobody marked: every shop", {}, {hanbit, byeolbit}},
                        {"the marked shop only", {1}, {byeolbit}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormCorpSMS window(*context, link());
    window.show();
    for (int row : c.markedRows) {
      window.grid()->setCurrentIndex(window.grid()->model()->index(row, 0));
      QTest::keyClick(window.grid(), Qt::Key_Return);
    }
    // Puts the current row at a known place after marking, so the last check can tell that
    // printing brought the window back to row 0.
    window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
    print.chooseTextOutput();
    QTest::keyClick(&window, Qt::Key_F7);
    const QString out = print.printed();
    EXPECT_TRUE(out.contains(QStringLiteral("업체명부")));
    // Checks absence as well as presence: with row 1 marked, the second shop must be printed and
    // the first must not.
    for (const QString& name : {hanbit, byeolbit})
      EXPECT_EQ(out.contains(name), c.printed.count(name) == 1) << name.toStdString();
    EXPECT_EQ(window.shops().filter(), "");
    EXPECT_EQ(window.grid()->currentIndex().row(), 0);
  }
}

TEST_F(CorpSMSTest, F11MarksTheShopsTheConditionsPassAndReportsHowMany) {
  const QString byeolbit = QStringLiteral("별빛주점");
  struct Case {
    const char* name;
    const char* condition;
    bool ok;
    std::set<QString> marked;
    QStringList told;
  };
  const Case cases[] = {
      {"one shop passes",
       "별빛",
       true,
       {byeolbit},
       {QStringLiteral("전체 2개중에\n\n1개의 자료가 선택되었습니다.\n")}},
      {"no shop passes",
       "없는가게",
       true,
       {},
       {QStringLiteral("전체 2개중에\n\n0개의 자료가 선택되었습니다.\n")}},
      {"cancelled: the marks stay", "별빛", false, {QStringLiteral("한빛호텔")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever an earlier case left in this file, so each dialog starts alike. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(dir / "LOG" / "SLSCOPE.INI");
    ScriptedMessageBoxes told;
    TFormCorpSMS window(*context, link());
    window.show();
    window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
    QTest::keyClick(window.grid(), Qt::Key_Return);  // 한빛호텔, by hand
    const std::string before = window.token();
    onScope(c.condition, c.ok);
    QTest::keyClick(&window, Qt::Key_F11);
    // OK brings a new token even when no shop passes, so the hand mark on the first shop is
    // replaced, not added to: the first case ends with the second shop alone and reports 1 of 2.
    // Cancel keeps the token, and with it the hand mark, and reports nothing.
    EXPECT_EQ(window.token() != before, c.ok);
    EXPECT_EQ(marked(window), c.marked);
    EXPECT_EQ(told.texts(), c.told);
    EXPECT_EQ(markCell(window, 1), c.marked.count(byeolbit) ? QStringLiteral("선택") : QString());
  }
}

TEST_F(CorpSMSTest, F9SendsWhatF11Marked) {
  TFormCorpSMS window(*context, link());
  window.show();
  onScope("별빛", true);
  QTest::keyClick(&window, Qt::Key_F11);
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01098765432"}));
  EXPECT_EQ(filterSent, selectedFilter(window.token()));
}

TEST_F(CorpSMSTest, AShopHeldByAnotherPcStopsF11SayingHowManyWereMarked) {
  xb::Table other;
  ASSERT_TRUE(SLCTableOpen(other, dir / "DATA").isOk());
  ASSERT_TRUE(other.goTo(2).isOk());
  ASSERT_TRUE(other.lock().isOk());
  // The lock timeout is shared beyond this window, so the old value is kept and put back before
  // the first assertion that could leave the test early. The short wait keeps the blocked F11
  // quick.
  const auto timeout = xb::lockTimeout();
  xb::setLockTimeout(std::chrono::milliseconds(100));
  TFormCorpSMS window(*context, link());
  window.show();
  onScope("", true);  // no condition: every shop
  QTest::keyClick(&window, Qt::Key_F11);
  xb::setLockTimeout(timeout);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Warning);
  // Record 1 is marked, then record 2 is held by the other handle, so the count is 1. The mark
  // already made stays in place, as the next check shows.
  EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("\n1개를 선택하고 멈추었습니다.")))
      << boxes.texts()[0].toStdString();
  EXPECT_EQ(marked(window), std::set<QString>{QStringLiteral("한빛호텔")});
}

}  // namespace
