// The shop selection over the sample data folder: Enter marks and unmarks,
// F12 lets the marks lapse, F9 hands the marked shops (or, with none
// marked, every shop without a question) to the sender link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TestText.h"
#include "customers/SelectionMark.h"
#include "platform/table/Table.h"
#include "sms/RecipientList.h"
#include "sms/uCorpSMS.h"

namespace {

// Drives the shop selection window by key presses and checks what it hands to the sender. SetUp
// builds the sample folder before the context that reads it, and each test gives its window
// link(), which sends nothing: it records the request, the filter and the listed numbers, then
// answers true. The window borrows the fixture through that link, so it is made inside the test
// and ends first. Members depend on their order, since program takes its path from dir.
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
      // The filter is copied while the call runs, because the window has cleared it again by the
      // time F9 returns.
      filterSent = request.dataSet->filter();
      std::vector<std::string> names;
      for (const auto& entry :
           sms::listFromTable(*request.dataSet, request.nameField, request.phoneField).entries)
        names.push_back(entry.phone);
      // An empty list is recorded too, so the size of sentTo counts the calls even when nobody was
      // listed.
      sentTo.push_back(names);
      return true;
    };
  }
  static QString markCell(const TFormCorpSMS& window, int row) {
    return window.grid()->model()->index(row, 0).data().toString();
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
  // Enter also moves the cursor down a row, so unmarking the first shop below needs the cursor set
  // back to row 0.
  EXPECT_EQ(window.grid()->currentIndex().row(), 1);
  EXPECT_EQ(window.counterLabel()->text(), QStringLiteral("2 / 2"));

  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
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
  // Kept as a copy to compare with, since F12 gives the window another token.
  const std::string old = window.token();
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_NE(window.token(), old);
  EXPECT_EQ(markCell(window, 0), QString());
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  // Both shops pass the empty filter, but only the second has a mobile number, 010-9876-5432,
  // listed here as digits.
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01098765432"}));
  EXPECT_EQ(filterSent, "");
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
