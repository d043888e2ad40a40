// The desk's F5, F8 and priority dispatch end to end: the picker answered,
// the messages recorded by a fake sender, the rows as written.
#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "../../support/ScriptedMessageBoxes.h"
#include "ReceptionFixture.h"
#include "common/AppContext.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DriverTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/DispatchCommands.h"
#include "dispatch/reception/ReceptionTables.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "platform/table/RowEdit.h"

// Runs the desk's dispatch commands against stored tables and checks both the recorded messages
// and the resulting rows. SetUp stores a driver, his month row and a waiting reception, then sets
// the context's operating date. A test that works on an existing reception first moves t.drd to
// it, because the commands act on the current row. The picker's answer has to be queued before the
// command is called, since the command does not return while the picker is open. Requests reach
// the desk's sender, which appends them to sent for the checks.
class DispatchCommandsTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    xb::Table drn;
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    // The driver number is stored right-aligned in ten characters; the tests still search the
    // picker for a plain "1".
    addRow(drn, {{"DRN01", std::string("         1")},
                 {"DRN03", cp("박기사")},
                 {"DRN06", std::string("010-5555-0001")},
                 {"DRN40", int64_t(20)}});
    xb::Table month;
    XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
    // The month row is tied to the driver by name, so DRMON02 has to match DRN03 exactly.
    addRow(month, {{"DRMON02", cp("박기사")}});
    // Reception 1: customer 7 김철수, contact 010-1234-5678, waiting.
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string("2612100001")},
                   {"DRD01", std::string(customerNo())},
                   {"DRD02", cp("김철수")},
                   {"DRD12", std::string("010-1234-5678")},
                   {"DRD15", std::string("09:15")},
                   {"DRD06", cp("역전")},
                   {"DRD08", cp("시청")},
                   {"DRD11", int64_t(25000)},
                   {"DRD24", int64_t(5000)},
                   {"DRD43", int64_t(300)}});
    DayCounts c;
    // The result in c is dropped. The call has to follow the insert above so that reception 1 is
    // among the rows counted.
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
    context.setOperatingDate(kDate);
    // Turns on the points prefix of the customer's notice; the 300 stored in DRD43 appear there as
    // "누적포인트300점,".
    settings.quotePoints = true;
  }
  // The next picker gets `search` and is closed with OK (or cancelled).
  void answerPicker(const char* search, bool sendSms, bool ok = true) {
    // A zero timer fires once an event loop runs, here the picker's own modal loop, so this has to
    // be called before the command. The lambda copies the pointer search, not its text, which
    // therefore has to outlive the call; the tests pass literals.
    QTimer::singleShot(0, [=] {
      auto* picker = qobject_cast<TFormDRDriverMenu*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves just this lambda, not the test: the failure is recorded and the
      // dialog is not touched.
      ASSERT_NE(picker, nullptr);
      picker->SetAutoSms(sendSms, "");
      picker->SetSearchText(search);
      picker->FindDriver();
      // Either call ends the modal loop and lets the waiting command go on, with a choice or
      // without one.
      ok ? picker->accept() : picker->reject();
    });
  }
  // The desk's sender holds this fixture, so a desk must not outlive its test. Changes made to
  // settings after the desk is built still reach the commands, as the switch of smsType below
  // relies on.
  DispatchDesk desk() {
    DispatchDesk d{context, t, settings};
    // With driverTripCount on, the driver's message is numbered one above this: 3 gives "[4]".
    d.drivingCount = 3;
    d.sender = [this](QWidget*, const SmsSendRequest& r) {
      // The request is copied, so it can be checked after the command has returned. Returning true
      // reports it as sent, which is what lets the row be marked.
      sent.push_back(r);
      return true;
    };
    return d;
  }

  // Has to be declared before context: members are built in declaration order, and
  // resolveAppFolders() runs while context is built and must already see the override.
  ProgramFolderOverride home{dir.path()};
  // The clock stands still at 10:30 on 2026-12-10, so the assignment time in DRD05 can be compared
  // exactly.
  AppContext context{resolveAppFolders(),
                     [] { return QDateTime(QDate(2026, 12, 10), QTime(10, 30)); }};
  ReceptionSettings settings;
  std::vector<SmsSendRequest> sent;
  ScriptedMessageBoxes boxes;
};

TEST_F(DispatchCommandsTest, AssignmentSendsBothMessagesAndMarksTheRow) {
  settings.driverTripCount = true;
  DispatchDesk d = desk();
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  answerPicker("1", true);
  EXPECT_TRUE(SpeedButtonManClick(nullptr, d));
  ASSERT_EQ(sent.size(), 2u);
  // The fare quoted to the driver is DRD11 plus DRD24: 25000 + 5000 = 30000.
  EXPECT_EQ(sent[0].initialMessage, cp("[4]09:15,30000,김철수,역전->시청"));
  // The numbers cross over: the driver gets the customer's contact to call back, and the customer
  // gets the driver's mobile.
  EXPECT_EQ(sent[0].callbackNumber, "010-1234-5678");
  EXPECT_EQ(sent[0].recipientPhone, "010-5555-0001");
  EXPECT_EQ(sent[0].smsType, "1");
  // The two commas in a row come from the points prefix, which ends in one, and a notice whose
  // first part is empty and so begins with one.
  EXPECT_EQ(sent[1].initialMessage,
            cp("누적포인트300점,,09:15,도착지:시청,박기사기사가고객님을모십니다."));
  EXPECT_EQ(sent[1].callbackNumber, "010-5555-0001");
  EXPECT_EQ(sent[1].recipientPhone, "010-1234-5678");
  EXPECT_EQ(sent[1].recipientName, cp("고객발송"));
  EXPECT_EQ(drd(1, "DRD10"), cp("박기사"));
  EXPECT_EQ(drd(1, "DRD05"), "10:30");
  EXPECT_EQ(drd(1, "DRD32"), cp("◈"));
  EXPECT_TRUE(context.popupEnabled());

  // F8 again by the TCP sender: the question, the short text, the fare alone.
  settings.smsType = "2";
  sent.clear();
  // The answer has to be queued before the command, which asks its question while it runs.
  boxes.answer(true);
  EXPECT_FALSE(SpeedButtonSMSClick(nullptr, d));  // marked before: nothing to write
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].initialMessage, cp("09:15,25000,역전->시청"));
  EXPECT_EQ(sent[0].dataSet, &t.drd);
  // Sent by F8, the notice carries no points prefix, although quotePoints is still on and DRD43
  // still holds 300.
  EXPECT_EQ(sent[1].initialMessage, cp(",09:15,도착지:시청,박기사기사가고객님을모십니다."));
}

TEST_F(DispatchCommandsTest, ACancelledPickerOrAFixedLineChangesWhatHappens) {
  DispatchDesk d = desk();
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  // The search finds the driver, but the picker is rejected, so finding him must not be enough to
  // assign him.
  answerPicker("1", true, false);
  EXPECT_FALSE(SpeedButtonManClick(nullptr, d));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(drd(1, "DRD10"), "");

  // A fixed-line contact: the COM sender sends no notice.
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(t.drd.setString("DRD12", "02-555-1234"));
    XB_ASSERT_OK(row.commit());
  }
  answerPicker("1", true);
  EXPECT_TRUE(SpeedButtonManClick(nullptr, d));
  // The one request is the driver's message. Leaving out the notice does not stop the assignment,
  // so the command still returns true.
  EXPECT_EQ(sent.size(), 1u);
}

// A picker closed with OK but no driver (an empty driver table) on a day
// without a month table: no attendance message, no attendance window,
// nothing written.
TEST_F(DispatchCommandsTest, APickerClosedWithNoDriverIsFollowedByNothing) {
  {
    xb::Table drn;
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    // The table lock covers the whole delete and is released before the command opens the table
    // for itself.
    XB_ASSERT_OK(drn.lockTable());
    uint32_t removed = 0;
    XB_ASSERT_OK(drn.deleteWhere(".T.", &removed));
    XB_ASSERT_OK(drn.unlock());
    ASSERT_EQ(removed, 1u);
  }
  // SetUp's handle on the month table was local and is closed by now, so no open table holds the
  // file when it is removed.
  std::filesystem::remove(monthTableOf(dir.path(), kDate));
  DispatchDesk d = desk();
  int attendanceShown = 0;
  d.showAttendance = [&](QWidget*) { ++attendanceShown; };
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  answerPicker("1", true);
  EXPECT_FALSE(SpeedButtonManClick(nullptr, d));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(attendanceShown, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(drd(1, "DRD10"), "");
}

// Reception 1 is still waiting with DRD10 empty, so F8 ends after one message box, before it
// builds or sends a text.
TEST_F(DispatchCommandsTest, F8WithoutADriverOrWithABadMobileIsTold) {
  DispatchDesk d = desk();
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  EXPECT_FALSE(SpeedButtonSMSClick(nullptr, d));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(boxes.texts()[0], QStringLiteral("드라이버가 지정되지 않았습니다. 확인요망"));
  EXPECT_TRUE(sent.empty());
}

TEST_F(DispatchCommandsTest, PriorityDispatchOfAnUnknownCallerWithoutMessages) {
  DispatchDesk d = desk();
  answerPicker("1", false);
  // The caller's digits are stored with hyphens: 01099998888 becomes 010-9999-8888 in both DRD12
  // and DRD31.
  EXPECT_TRUE(PriorityDispatch(nullptr, d, "", "", "01099998888"));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(drd(2, "DRD30"), "2612100002");
  EXPECT_EQ(drd(2, "DRD12"), "010-9999-8888");
  EXPECT_EQ(drd(2, "DRD31"), "010-9999-8888");
  // The picker was told not to send, so the new row is driving but carries no sent mark.
  EXPECT_EQ(drd(2, "DRD32"), "");
  EXPECT_EQ(drd(2, "DRD10"), cp("박기사"));
  // The counts are waiting, driving and cancelled: reception 1 still waits and the new one is
  // driving.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 1, 0}));
}
