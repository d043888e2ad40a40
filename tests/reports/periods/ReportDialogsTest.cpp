// The report dialogs offscreen: the scope and conditions they turn into a
// selection, the customer class through the trips' row set, the whole
// driver name, typed quotes, and the password that guards a report over
// everyone; Enter that walks the dates to OK and never prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "data/tables/CustomerTables.h"
#include "reports/trips/uDRRep80.h"
#include "reports/trips/uDRRep81.h"
#include "reports/trips/uDRRep90.h"
#include "reports/trips/uDRRep93.h"

namespace {

// Drives the report dialogs with key presses and judges them mostly by the text they print. The
// fixture fixes the clock at 20 May 2024, which decides the month and day the dialogs start with,
// and opens the closed trips. The printing tests add their trips, close the table and then build a
// dialog that reads the file itself. toText() comes before the F12 whose print printed() is to
// search. Amounts serve as row marks: a distinct one such as 11,111 shows whether its trip was
// selected.
const QDateTime kNow(QDate(2024, 5, 20), QTime(10, 0));

class ReportDialogsTest : public ReportPrintTest {
 protected:
  void SetUp() override {
    ReportPrintTest::SetUp();
    openClosedTrips(trips);
  }
  // Picks the month scope and presses F12 in `dialog`, printing to text.
  void printMonth(PeriodReportDialog& dialog) {
    dialog.show();
    dialog.scopeBox()->choose(reports::Scope::Month);
    toText();
    QTest::keyClick(&dialog, Qt::Key_F12);
  }
  bool printed(const std::string& text) { return output().find(text) != std::string::npos; }

  // Members are built after the base class but before SetUp(), so whatever resolveAppFolders()
  // reads has to be in place once the base is constructed.
  AppContext context{resolveAppFolders(), [] { return kNow; }};
  xb::Table trips;
};

TEST_F(ReportDialogsTest, SalesByDayKeepsOnlyTripsOfCustomersOfTheClass) {
  xb::Table customers;
  XB_ASSERT_OK(DRMTableCreate(dir / "DRM.DBF"));
  XB_ASSERT_OK(DRMTableOpen(customers, dir.path()));
  addRow(customers, {{"SLM05", std::string("0000000001")}, {"SLM04", std::string("VIP")}});
  addRow(customers, {{"SLM05", std::string("0000000002")}, {"SLM04", std::string("BASIC")}});
  // Only the first trip meets both conditions: the second belongs to a BASIC customer, the third
  // names no customer, and the fourth is of the class but lies in June.
  addTrip(trips, "2024.05.01", "KIM", 11111, 0, 0, 0, {{"DRH01", "0000000001"}});
  addTrip(trips, "2024.05.02", "KIM", 22222, 0, 0, 0, {{"DRH01", "0000000002"}});
  addTrip(trips, "2024.05.03", "KIM", 33333);  // no customer card
  addTrip(trips, "2024.06.01", "KIM", 44444, 0, 0, 0, {{"DRH01", "0000000001"}});
  trips.close();

  TFormDRRep80 dialog(context);
  dialog.classEdit()->SetText("VIP");
  printMonth(dialog);
  EXPECT_TRUE(printed("11,111"));
  for (const char* absent : {"22,222", "33,333", "44,444"}) EXPECT_FALSE(printed(absent)) << absent;

  // A quote in the class selects nothing and breaks nothing.
  dialog.classEdit()->SetText("V\" .or. .T. .or. \"");
  toText();
  QTest::keyClick(&dialog, Qt::Key_F12);
  // The first print held 11,111, so toText() has to start a fresh output or this would find the
  // old one.
  EXPECT_FALSE(printed("11,111"));
  // The boxes of both runs are looked at: anything but the notice that a text file was made, such
  // as a filter error, fails here.
  for (const QString& text : boxes.texts())
    EXPECT_TRUE(text.contains(QStringLiteral("텍스트 화일로 생성"))) << text.toStdString();
}

TEST_F(ReportDialogsTest, SalesByDriverMatchesTheWholeNameAndAsksThePasswordForEveryone) {
  addTrip(trips, "2024.05.01", "KIM", 11111, 0, 0, 0,
          {{"DRH06", Cp949("시청")}, {"DRH15", "17:00"}});
  addTrip(trips, "2024.05.02", "KIMS", 22222, 0, 0, 0,
          {{"DRH06", Cp949("시청앞")}, {"DRH15", "12:00"}});
  addTrip(trips, "2024.05.03", "KIM", 33333, 0, 0, 0, {{"DRH20", "Y"}});
  trips.close();
  int asked = 0;
  // The password callback counts its calls and refuses, so asked shows when the dialog wanted it.
  TFormDRRep90 dialog(context, [&asked] { return ++asked, false; }, {});

  // Only a departure: still the password, refused: nothing prints.
  dialog.departureEdit()->SetText(Cp949("시청"));
  printMonth(dialog);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ui.dialogsShown(), 0);

  dialog.chooseDriver("KIM");
  toText();
  QTest::keyClick(&dialog, Qt::Key_F12);
  // The count stays at 1: with a driver named the report no longer covers everyone, and it prints
  // without the password.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(printed("11,111"));
  EXPECT_FALSE(printed("22,222"));  // KIMS is another driver
  EXPECT_FALSE(printed("33,333"));  // cancelled

  dialog.chooseDriver({});
  dialog.chooseShop("0000000007", "SHOP");
  dialog.departureEdit()->SetText({});
  dialog.timeBox()->setChecked(true);
  toText();
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_FALSE(printed("11,111"));  // no trip of that shop
}

TEST_F(ReportDialogsTest, UnpaidOnReceptionsOrClosedTripsForOneDriver) {
  addTrip(trips, "2024.05.01", "KIM", 11111, 0, 1000);
  addTrip(trips, "2024.05.01", "KIMS", 22222, 0, 1000);
  // 30,303 cannot be confused with a sum of the other two, since 11,111 and 22,222 make 33,333.
  addTrip(trips, "2024.05.01", "", 30303, 0, 1000);  // not assigned
  trips.close();
  xb::Table receptions;
  openReceptions(receptions);
  addTrip(receptions, "2024.05.01", "KIM", 55555, 0, 1000);
  receptions.close();

  TFormDRRep93 dialog(context, {});
  dialog.closedTripsButton()->setChecked(true);
  printMonth(dialog);
  EXPECT_TRUE(printed("11,111"));
  EXPECT_TRUE(printed("22,222"));
  EXPECT_FALSE(printed("30,303"));

  dialog.chooseDriver("KIM");
  toText();
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_TRUE(printed("11,111"));
  EXPECT_FALSE(printed("22,222"));

  // The driver chosen above stays in force while the source changes to the receptions, whose only
  // row carries 55,555.
  dialog.findChild<QRadioButton*>(QStringLiteral("RadioButtonDRD"))->setChecked(true);
  toText();
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_TRUE(printed("55,555"));
  EXPECT_FALSE(printed("11,111"));
}

TEST_F(ReportDialogsTest, DeskReportTextsThePeriodsCallersThroughTheSecondService) {
  xb::Table receptions;
  openReceptions(receptions);
  addTrip(receptions, "2024.05.01", "KIM", 11111, 0, 0, 0, {{"DRD12", "01012345678"}});
  addTrip(receptions, "2024.05.02", "LEE", 22222, 0, 0, 0, {{"DRD20", "Y"}});
  std::vector<SmsSendRequest> sent;
  int rowsSeen = 0;
  TFormDRRep81 dialog(
      context, receptions, "OFFICE", [] { return true; }, {},
      [&](QWidget*, const SmsSendRequest& request) {
        sent.push_back(request);
        // Counted inside the callback because the selection holds only while it runs: the filter
        // is off again once F10 has been handled, and a later count could take in the cancelled
        // reception.
        rowsSeen = int(request.dataSet->keyCount());
        return true;
      });
  dialog.show();
  dialog.scopeBox()->choose(reports::Scope::Month);
  QTest::keyClick(&dialog, Qt::Key_F10);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].window, SmsSendRequest::Window::SecondService);
  EXPECT_FALSE(sent[0].directMode);
  EXPECT_EQ(sent[0].initialMessage, "[OFFICE]" + Cp949(" 메세지를 적으세요."));
  EXPECT_EQ(sent[0].phoneField, "DRD12");
  EXPECT_EQ(rowsSeen, 1);  // the cancelled reception is left out
  EXPECT_TRUE(receptions.filter().empty());

  dialog.scopeBox()->choose(reports::Scope::Day);  // 2024.05.20: nobody called
  QTest::keyClick(&dialog, Qt::Key_F10);
  EXPECT_EQ(sent.size(), 1u);
  ASSERT_FALSE(boxes.texts().isEmpty());
  EXPECT_EQ(boxes.texts().last(), QStringLiteral("기간별 해당 자료가 없습니다. 확인 요망"));
}

// Enter walks the dates to OK and stops there: it never prints by itself.
TEST_F(ReportDialogsTest, EnterMovesThroughTheDatesToOkWithoutPrinting) {
  addTrip(trips, "2024.05.01", "KIM", 11111);
  trips.close();
  TFormDRRep80 dialog(context);
  dialog.show();
  // QApplication::focusWidget() answers for the active window, so the dialog has to be made active
  // before the focus is checked.
  QApplication::setActiveWindow(&dialog);
  toText();
  PeriodScope* scope = dialog.scopeBox();
  const struct {
    reports::Scope scope;
    std::vector<TxEdit*> walk;  // the fields Enter passes, in order
  } cases[] = {{reports::Scope::Day, {scope->dayEdit()}},
               {reports::Scope::Month, {scope->monthEdit()}},
               {reports::Scope::Period, {scope->fromEdit(), scope->toEdit()}}};
  for (const auto& c : cases) {
    // Choosing a scope has to move the focus to its first field: the case before leaves it on OK,
    // and the test does not set it.
    scope->choose(c.scope);
    for (TxEdit* field : c.walk) {
      ASSERT_EQ(QApplication::focusWidget(), field);
      QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BitBtnOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  EXPECT_FALSE(printed("11,111"));
  // The last case leaves Period chosen. Its dates run from the first of the month to the clock's
  // day, 2024.05.01 to 2024.05.20, and so take in the trip.
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_TRUE(printed("11,111"));
}

}  // namespace
