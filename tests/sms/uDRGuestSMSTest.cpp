// The customer selection over the sample data folder: the statistics
// columns, F8 exclusion, F9 with and without marks (the question, the
// filter handed over, the popup switched off meanwhile).
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TestText.h"
#include "customers/SelectionMark.h"
#include "platform/table/Table.h"
#include "sms/GuestSmsRules.h"
#include "sms/RecipientList.h"
#include "sms/uDRGuestSMS.h"

namespace {

// Drives the customer selection window by keys over the sample folder and checks its cells and
// what F9 hands over. The link made here stands in for the sender: during the call it notes the
// filter, the popup state and the listed numbers, all of which the tests read afterwards. Each
// test finds its customer's row by name, then puts the cursor there before marking or excluding.
// The scripted boxes answer the window's question and keep its text.
struct GuestSMSTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  std::vector<std::vector<std::string>> sentTo;
  std::string filterSent;
  // Starts true so that a false value afterwards proves the link ran and saw the popup off.
  bool popupWhileSending = true;

  void SetUp() override {
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir / "DATA").isOk());
    context = senderContext(dir, QDateTime::currentDateTime());
    // Switched on first, so that finding it on after F9 shows it was restored.
    context->setPopupEnabled(true);
  }
  SmsSenderLink link() {
    return [this](QWidget*, const SmsSendRequest& request) {
      filterSent = request.dataSet->filter();
      popupWhileSending = context->popupEnabled();
      std::vector<std::string> phones;
      for (const auto& entry :
           sms::listFromTable(*request.dataSet, request.nameField, request.phoneField).entries)
        phones.push_back(entry.phone);
      sentTo.push_back(phones);
      return true;
    };
  }
  // The grid row of customer `name` (rows stand in natural order).
  static int rowOf(const TFormDRGuestSMS& window, const QString& name) {
    for (int row = 0; row < window.grid()->model()->rowCount(); ++row)
      if (window.grid()->model()->index(row, 2).data().toString() == name) return row;
    // No such customer; a caller must check for -1 before using the row.
    return -1;
  }
  static QString cell(const TFormDRGuestSMS& window, int row, int column) {
    return window.grid()->model()->index(row, column).data().toString();
  }
};

TEST_F(GuestSMSTest, ShowsStatisticsAndExcludesWithF8) {
  TFormDRGuestSMS window(*context, link());
  window.show();
  const int kim = rowOf(window, QStringLiteral("김철수"));
  ASSERT_GE(kim, 0);
  // The expected values match the sample's DRS row for this customer: DRS07 is 2 and DRS08 is
  // 30000, shown with a thousands comma.
  EXPECT_EQ(cell(window, kim, 7), QStringLiteral("2"));
  EXPECT_EQ(cell(window, kim, 8), QStringLiteral("30,000"));
  EXPECT_EQ(cell(window, rowOf(window, QStringLiteral("이영희")), 7), QString());
  window.grid()->setCurrentIndex(window.grid()->model()->index(kim, 0));
  QTest::keyClick(&window, Qt::Key_F8);
  EXPECT_EQ(cell(window, kim, 1), QStringLiteral("전송제외"));
  // The cursor is not set again here, so this also relies on F8 staying on the same row.
  QTest::keyClick(&window, Qt::Key_F8);
  EXPECT_EQ(cell(window, kim, 1), QString());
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
  // Without a scripted answer the first F9 counted as No; this makes the next question a Yes.
  boxes.answer(true);
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 1u);
  // Of the three sample customers one has only a 02 number and one has no telephone, which leaves
  // a single receiver.
  EXPECT_EQ(sentTo[0], (std::vector<std::string>{"01012345678"}));
  EXPECT_EQ(filterSent, sms::mayReceiveFilter());
  EXPECT_FALSE(popupWhileSending);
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

  // Back to the same customer, wherever Enter left the cursor.
  window.grid()->setCurrentIndex(window.grid()->model()->index(kim, 0));
  QTest::keyClick(&window, Qt::Key_F8);
  QTest::keyClick(&window, Qt::Key_F9);
  ASSERT_EQ(sentTo.size(), 2u);
  // The mark still counts after the exclusion: the link is called with an empty list, and F9
  // neither asks its question nor falls back to every customer.
  EXPECT_TRUE(sentTo[1].empty());
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
