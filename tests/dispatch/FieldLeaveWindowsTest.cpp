// F12 pressed with the caret still in a field saves what leaving the field
// by Enter would have made of it, in every window whose fields have leave
// rules: one row per window, each typed into on a small data folder and
// checked in the stored row. (The desk's fare and the invoice lines'
// quantity have their rows beside their windows' other tests.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <functional>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/books/uCoinMain.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "customers/shops/uCorpMain.h"
#include "customers/card/uDRGuest.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/drivers/uDRDayCostIN.h"
#include "platform/table/Table.h"

namespace {

struct LeaveRulesBeforeF12 : ::testing::Test {
  void SetUp() override { XB_ASSERT_OK(fixture::buildSampleDataFolder(dir.path())); }

  // Puts the caret into `field` with its text selected, types `text` and
  // presses F12 there, as an operator who does not leave the field first.
  static void typeAndSave(TxEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QApplication::processEvents();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_F12);
  }
  template <class Window>
  static TxEdit* field(Window& w, const char* name) {
    return w.template findChild<TxEdit*>(QString::fromLatin1(name));
  }
  // The row of `dbf` whose `key` field, trimmed, is `value`, made current; false
  // when there is none.
  bool seek(xb::Table& t, const char* dbf, const char* key, const std::string& value) {
    if (!t.open(dir / dbf).isOk()) return false;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      if (t.goTo(r).isOk() && !t.deleted() && TrimStr(t.getString(key)) == value) return true;
    }
    return false;
  }
  static void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Keys reach the window once the window system has it up.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
};

struct WindowRow {
  const char* label;
  void (*run)(LeaveRulesBeforeF12&);
};

class EveryWindow : public LeaveRulesBeforeF12, public ::testing::WithParamInterface<WindowRow> {};

// Customer card, number field: leaving it with a number that is already a
// customer's gives the entry way to that card; F12 there must not ask to
// renumber and save a second card instead.
void customerCardTakenNumber(LeaveRulesBeforeF12& t) {
  TFormDRGuest w(t.context);
  t.showActive(w);
  w.NewCustomer();
  ASSERT_EQ(w.mode(), QStringLiteral("입력"));
  t.typeAndSave(t.field(w, "xEditSLM05"), QStringLiteral("1"));
  EXPECT_EQ(w.mode(), QStringLiteral("조회"));
  EXPECT_EQ(t.field(w, "xEditSLM05")->Text(), "         1");
  EXPECT_TRUE(t.boxes.texts().isEmpty()) << t.boxes.texts().join("|").toStdString();
  xb::Table drm;
  XB_ASSERT_OK(drm.open(t.dir / "DRM.DBF"));
  EXPECT_EQ(drm.recCount(), 3u);  // the sample's three customers, no fourth
}

// Customer card, mobile field: the number typed as digits is stored with
// the dash its mask lays in, and its digit key without it.
void customerCardMobile(LeaveRulesBeforeF12& t) {
  TFormDRGuest w(t.context);
  t.showActive(w);
  w.NewCustomer();
  t.field(w, "xEditSLM01")->SetText(cp("홍길동"));
  t.field(w, "xEditSLM12")->SetText("");
  t.typeAndSave(t.field(w, "xEditSLM12"), QStringLiteral("01044445555"));
  ASSERT_EQ(w.mode(), QStringLiteral("조회")) << t.boxes.texts().join("|").toStdString();
  xb::Table drm;
  ASSERT_TRUE(t.seek(drm, "DRM.DBF", "SLM01", cp("홍길동")));
  EXPECT_EQ(TrimStr(drm.getString("SLM12")), "010-44445555");
  EXPECT_EQ(TrimStr(drm.getString("CID12")), "01044445555");
}

// Shop card, mobile field: the same for a partner shop.
void shopCardMobile(LeaveRulesBeforeF12& t) {
  TFormCorpMain w(t.context, {});
  t.showActive(w);
  w.NewShop();
  ASSERT_EQ(w.mode(), QStringLiteral("입력"));
  t.field(w, "xEditSLM01")->SetText(cp("새업소"));
  t.field(w, "xEditSLM12")->SetText("");
  t.typeAndSave(t.field(w, "xEditSLM12"), QStringLiteral("01066667777"));
  ASSERT_EQ(w.mode(), QStringLiteral("조회")) << t.boxes.texts().join("|").toStdString();
  xb::Table slc;
  ASSERT_TRUE(t.seek(slc, "SLC.DBF", "SLM01", cp("새업소")));
  EXPECT_EQ(TrimStr(slc.getString("SLM12")), "010-66667777");
  EXPECT_EQ(TrimStr(slc.getString("CID12")), "01066667777");
}

// Driver deposit of a closed trip: an amount from 1 to 100 typed in the
// amount box means thousands when the box is left.
void driverDepositInThousands(LeaveRulesBeforeF12& t) {
  xb::Table drh, drn;
  XB_ASSERT_OK(DRHTableOpen(drh, t.dir.path()));
  XB_ASSERT_OK(DRNTableOpen(drn, t.dir.path()));
  XB_ASSERT_OK(drh.goTo(1));
  TFormDRDayCostIN w(drh, drn, {});
  w.DepositDate = "2024.05.15";
  w.ProposeDeposit();
  w.dateBox()->SetText("2024.05.15");
  t.showActive(w);
  t.typeAndSave(w.amountBox(), QStringLiteral("25"));
  EXPECT_TRUE(t.boxes.texts().isEmpty()) << t.boxes.texts().join("|").toStdString();
  xb::Table stored;
  XB_ASSERT_OK(DRHTableOpen(stored, t.dir.path()));
  XB_ASSERT_OK(stored.goTo(1));
  EXPECT_EQ(stored.getInt("DRH14"), 25000);
}

// Cash book, day field: a one-digit day typed over the day shown and
// saved with the caret still there is stored as that day, two digits.
void cashBookDay(LeaveRulesBeforeF12& t) {
  TFormCoinMain w(t.context);
  t.showActive(w);
  w.Add();
  w.edit("SLB02")->SetText("OUT");
  w.edit("SLB12")->SetText("12,000");
  t.typeAndSave(w.edit("SLB01"), QStringLiteral("5"));
  ASSERT_EQ(w.stateCaption(), QStringLiteral("자료조회")) << t.boxes.texts().join("|").toStdString();
  xb::Table book;
  ASSERT_TRUE(t.seek(book, ("COIN/DB" + w.cashMonth().yyyymm() + ".DBF").c_str(), "SLB02", "OUT"));
  EXPECT_EQ(book.getString("SLB01"), "05");
  EXPECT_EQ(book.getInt("SLB12"), 12000);
}

TEST_P(EveryWindow, F12InTheFieldStoresWhatLeavingItWouldHaveMade) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindow,
    ::testing::Values(WindowRow{"customerCardTakenNumber", customerCardTakenNumber},
                      WindowRow{"customerCardMobile", customerCardMobile},
                      WindowRow{"shopCardMobile", shopCardMobile},
                      WindowRow{"driverDepositInThousands", driverDepositInThousands},
                      WindowRow{"cashBookDay", cashBookDay}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
