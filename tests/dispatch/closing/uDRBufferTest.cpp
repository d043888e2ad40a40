// The closed-trip archive window: its keys ask, run and tell; the password
// guards deletions; the customer jump and the disabled report.
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "../../support/ScriptedMessageBoxes.h"
#include "ClosingFixture.h"
#include "common/grids/HighlightModel.h"
#include "dispatch/closing/TripArchive.h"
#include "dispatch/closing/uDRBuffer.h"
#include "dispatch/closing/uDRbufferErase.h"
#include "platform/IniFile.h"

// Closes two trips for one customer, shop and referrer, then presses keys in the archive window
// and checks the tables, counters and message texts they leave behind. The context points the
// window at the fixture's own data folder, so what a key changes can be read back through the
// fixture's tables. The window reaches the password check, the customer display and the report
// through the links, which a test sets up before it builds the window. Questions are answered No
// until a test calls answer(true), and the texts shown pile up in order.
class uDRBufferTest : public ClosingFixture {
 protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    AppFolders f;
    f.data = dir.path();
    f.programLog = dir.path() / "PLOG";
    context = std::make_unique<AppContext>(f, [this] { return now(); });
    IniFile ini(f.programLog / "DRTYPE.INI");
    ASSERT_TRUE(ini.writeString("SET", "DRS_POINTTYPE", "2"));
    ASSERT_TRUE(ini.writeString("SET", "DRS_CHUNOK", "Y"));
    ASSERT_TRUE(ini.writeString("SET", "DRS_CHUNPT", "1000"));
    // Both trips share customer, shop and referrer, so one un-close or delete must leave exactly
    // the other trip's share in the counters. They become archive records 1 and 2 in this order,
    // which the tests rely on.
    for (const char* n : {"2612100001", "2612100002"}) {
      CloseOutcome out;
      XB_ASSERT_OK(closing->closeReception(addReception({{"DRD30", std::string(n)},
                                                         {"DRD12", std::string("010-1234-5678")},
                                                         {"DRD13C", std::string(shopNo())},
                                                         {"DRD40", std::string(referrerNo())}}),
                                           &out));
    }
    // The lambda reads the flag at the moment of the call, so a test can refuse and then grant the
    // password while the same window stays open.
    links.adminPassword = [this] { return passwordOk; };
    links.showCustomer = [this](const std::string& number) { shownCustomer = number; };
  }
  // A failed wait ends this helper but not the test that called it, because ASSERT_TRUE returns
  // from the function it stands in.
  void show(TFormDRBuffer& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  std::unique_ptr<AppContext> context;
  ArchiveLinks links;
  bool passwordOk = true;
  std::string shownCustomer;
  ScriptedMessageBoxes boxes;
};

TEST_F(uDRBufferTest, F4AsksAndUnclosesTheCurrentTrip) {
  // Read after SetUp, so it already holds both closes; taking one back must lower the trip count
  // by exactly one.
  const Stats before = stats(customerNo());
  TFormDRBuffer w(*context, links);
  show(w);
  EXPECT_EQ(w.positionLabel()->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(w.currentRecNo(), 2u);
  QTest::keyClick(w.grid(), Qt::Key_F4);  // answered No
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("접수번호 : 2612100002\r")));
  EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral(
      "확실히 현재위치의 일보내역의 마감을 취소하겠습니까 ?\r\r마감을 취소하면 진행중인 자료로 "
      "이동합니다.")));
  EXPECT_EQ(liveCount(t.drh), 2);
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  EXPECT_EQ(liveCount(t.drh), 1);
  // Closing had emptied the reception table, so the reopened trip is its one row.
  EXPECT_EQ(rows(t.drd, {"DRD30"}), std::vector<std::string>{"DRD30=2612100002|"});
  EXPECT_EQ(stats(customerNo()).trips, before.trips - 1);
  // The referrer began at 50 and stood at 100 after two closes of 25 each; 75 must remain.
  EXPECT_EQ(stats(referrerNo()).referral, 50 + 25);  // one close's 25 taken back
  EXPECT_EQ(w.model()->rowCount(), 1);
}

// A refused password must stop F9 before the question appears, hence the check for no texts at
// all. After the deletion the shop's month row holds what the remaining trip brought, while the
// customer's count stays at 2: deleting a trip, unlike un-closing it, leaves his statistics alone.
TEST_F(uDRBufferTest, F9NeedsThePasswordThenDeletesAndTakesTheShopSalesBack) {
  TFormDRBuffer w(*context, links);
  show(w);
  passwordOk = false;
  QTest::keyClick(w.grid(), Qt::Key_F9);
  EXPECT_TRUE(boxes.texts().isEmpty());
  passwordOk = true;
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F9);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].endsWith(
      QStringLiteral("현재위치의 운행자료를 정말로 삭제하겠습니까 ?\r\r현재자료를 정리하더라도 "
                     "이용실적,누적금액등에는 변경이 없습니다.")));
  EXPECT_EQ(liveCount(t.drh), 1);
  EXPECT_EQ(ledger(closing->ledgers().plmm)[std::string(shopNo()) + "202612"][1], 25000);
  EXPECT_EQ(stats(customerNo()).trips, 2);
}

TEST_F(uDRBufferTest, AnEmptyListTellsThereIsNothingToUnclose) {
  // The archive is emptied before the window is built, so it opens without a current record and
  // reports record number 0.
  XB_ASSERT_OK(t.drh.deleteWhere(".T."));
  TFormDRBuffer w(*context, links);
  show(w);
  EXPECT_EQ(w.currentRecNo(), 0u);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  QTest::keyClick(w.grid(), Qt::Key_F9);
  EXPECT_EQ(boxes.texts(), (QStringList{QString::fromUtf8(kNoTripToUncloseMessage),
                                        QString::fromUtf8(kNoTripToDeleteMessage)}));
}

TEST_F(uDRBufferTest, F8ShowsTheTripsCustomer) {
  TFormDRBuffer w(*context, links);
  show(w);
  QTest::keyClick(w.grid(), Qt::Key_F8);
  EXPECT_EQ(shownCustomer, customerNo());
}

TEST_F(uDRBufferTest, F10RunsTheLinkedReportBehindThePasswordAndKeepsTheRow) {
  int reports = 0;
  auto reportButton = [](TFormDRBuffer& w) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("보고서[F10]")) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  {
    TFormDRBuffer w(*context, links);  // no report linked: off
    show(w);
    ASSERT_TRUE(reportButton(w));
    EXPECT_FALSE(reportButton(w)->isEnabled());
    QTest::keyClick(w.grid(), Qt::Key_F10);
  }
  // Set before the second window is built, since the button's state is checked on a window that
  // was given this link from the start.
  links.periodReport = [&](QWidget*) { ++reports; };
  TFormDRBuffer w(*context, links);
  show(w);
  EXPECT_TRUE(reportButton(w)->isEnabled());
  // The window opens on record 2, so moving to record 1 first makes the later check meaningful: a
  // window that fell back to its opening row after the report would show 2.
  w.goToRecord(1);
  passwordOk = false;
  QTest::keyClick(w.grid(), Qt::Key_F10);
  EXPECT_EQ(reports, 0);
  passwordOk = true;
  QTest::keyClick(w.grid(), Qt::Key_F10);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(w.currentRecNo(), 1u);
  // The report must also leave the archive in the order the window browses by.
  EXPECT_EQ(w.closedTrips().orderName(), "DRH04");
}

TEST_F(uDRBufferTest, ACancelledTripIsDrawnInRed) {
  ASSERT_TRUE(t.drh.goTo(1).isOk());
  // The row is locked, changed, committed and unlocked before the window exists, so the window
  // reads the cancel mark when it loads.
  XB_ASSERT_OK(t.drh.lock());
  XB_ASSERT_OK(t.drh.setString("DRH20", "Y"));
  XB_ASSERT_OK(t.drh.commit());
  XB_ASSERT_OK(t.drh.unlock());
  TFormDRBuffer w(*context, links);
  show(w);
  HighlightModel* m = w.model();
  // Model rows count from 0: row 0 is the cancelled record 1, and row 1 is record 2, on which the
  // window opens. The uncancelled row must carry no text colour of its own.
  EXPECT_EQ(m->data(m->index(0, 3), Qt::ForegroundRole), QVariant(QColor(Qt::red)));
  EXPECT_FALSE(m->data(m->index(1, 3), Qt::ForegroundRole).isValid());
  EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole), QVariant(QColor(Qt::yellow)));
}

// The erase dialog, filled and closed by the operator as soon as it shows.
void answerEraseDialog(const char* from, const char* to, bool customers) {
  // Must be called before the key that opens the dialog. That key press does not return while the
  // modal dialog is open, so the queued call runs inside the dialog's event loop and fills it from
  // there.
  QTimer::singleShot(0, [=] {
    auto* d = qobject_cast<TFormDRbufferErase*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->fromEdit()->setText(from);
    d->toEdit()->setText(to);
    d->customersBox()->setChecked(customers);
    QTest::keyClick(d, Qt::Key_F12);
  });
}

TEST_F(uDRBufferTest, AltF12AsksThePasswordRefusesABadRangeAndErases) {
  TFormDRBuffer w(*context, links);
  show(w);
  passwordOk = false;
  // Nothing is queued to answer a dialog here, so one that opened despite the refused password
  // would leave the test hanging.
  QTest::keyClick(w.grid(), Qt::Key_F12, Qt::AltModifier);  // no dialog at all
  passwordOk = true;
  // The range runs backwards, from the 31st to the 1st; it must be refused with a message and both
  // trips kept.
  answerEraseDialog("2026.12.31", "2026.12.01", false);
  QTest::keyClick(w.grid(), Qt::Key_F12, Qt::AltModifier);
  EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(kBadEraseRangeMessage)});
  EXPECT_EQ(liveCount(t.drh), 2);
  boxes.answer(true);
  answerEraseDialog("2026.12.01", "2026.12.31", false);
  QTest::keyClick(w.grid(), Qt::Key_F12, Qt::AltModifier);
  // The list still holds the refusal from the first attempt, so the question is looked for at its
  // end.
  EXPECT_EQ(boxes.texts().last(),
            QStringLiteral("거래기간 : 2026.12.01 ~ 2026.12.31\r\r기간에 해당하는 모든 "
                           "접수내역(운행자료)을 일괄 삭제하시겠습니까?"));
  EXPECT_EQ(liveCount(t.drh), 0);
  EXPECT_EQ(w.model()->rowCount(), 0);
}
