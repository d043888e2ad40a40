// The driver register window: browse, add with the number question, change,
// delete, find, order, F9 and the history's delete.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/ShopLedgers.h"
#include "dispatch/drivers/uDRDriver.h"
#include "dispatch/drivers/uDRDriverHistory.h"
#include "dispatch/drivers/uDRDriverSeek.h"
#include "dispatch/drivers/uDRDriverSort.h"

// Drives the driver register window and its search, order and history dialogs over a folder with
// two drivers. open() builds the window, and the tests call its actions and read back the head
// line, the position and the fields. Questions are answered by ScriptedMessageBoxes: an answer is
// queued before the call that asks, and the texts shown are checked afterwards. Messages go to a
// sender handed in through DriverRegisterLinks, so a test can collect them. The history tests make
// their dialog directly, without the register window.
class DriverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    xb::Table drn;
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn, {{"DRN01", std::string("         1")},
                 {"DRN03", cp("하기사")},
                 {"DRN06", std::string("01")},
                 {"DRN65", std::string("1HA")}});
    addRow(drn, {{"DRN01", std::string("         9")},
                 {"DRN03", cp("가기사")},
                 {"DRN06", std::string("010-5555-0009")},
                 {"DRN65", cp("9가기사")},
                 {"DRN09", std::string("8501011234567")}});
    // Decides the month a new driver's row goes to: 2026.12.10 leads to the table 202612.
    context.setOperatingDate("2026.12.10");
  }
  std::string text(const char* field) { return window->edit(field)->Text(); }
  // Call this before text(), which reads from the window made here.
  void open(DriverRegisterLinks links = {}) {
    window = std::make_unique<TFormDRDriver>(context, std::move(links));
    window->show();
  }

  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  AppContext context{resolveAppFolders()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TFormDRDriver> window;
};

TEST_F(DriverWindowTest, OpensOnTheHighestNumberShowingItsFields) {
  open();
  EXPECT_EQ(window->headText(), QStringLiteral("자료조회"));
  EXPECT_EQ(window->positionText(), QStringLiteral("2 / 2"));
  EXPECT_EQ(text("DRN01"), "         9");
  EXPECT_EQ(text("DRN03"), cp("가기사"));
  EXPECT_EQ(text("DRN09"), "850101-1234567");
}

TEST_F(DriverWindowTest, AddingWithANumberInUseAsksAndYesTakesTheNext) {
  xb::Table month;
  // Opened just to have the table made, since a new driver gets a month row where the month's
  // table exists.
  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  month.close();
  open();
  window->NewDriver();
  EXPECT_EQ(window->headText(), QStringLiteral("신규입력"));
  EXPECT_EQ(text("DRN01"), "        10");
  EXPECT_EQ(text("DRN06"), "01");
  // Typed over the proposed 10 to force the question about a number in use.
  window->edit("DRN01")->SetText("9");
  window->edit("DRN03")->SetText(cp("새기사"));
  boxes.answer(false);
  window->SaveDriver();
  EXPECT_EQ(window->headText(), QStringLiteral("신규입력"));  // No: still editing
  EXPECT_EQ(text("DRN03"), cp("새기사"));
  // The same save again, now with Yes: the typed 9 is given up for the next free number, 10.
  boxes.answer(true);
  window->SaveDriver();
  EXPECT_EQ(window->headText(), QStringLiteral("자료조회"));
  EXPECT_EQ(text("DRN01"), "        10");
  EXPECT_EQ(text("DRN03"), cp("새기사"));
  // One question for each of the two saves.
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("고객번호는")));
  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  EXPECT_EQ(month.recCount(), 1u);
}

TEST_F(DriverWindowTest, ChangeEscapeDeleteAndF9) {
  std::vector<SmsSendRequest> sent;
  DriverRegisterLinks links;
  // Collects into a local of this test. The window belongs to the fixture and lives longer, so
  // nothing may be sent once the test body has ended.
  links.sender = [&](QWidget*, const SmsSendRequest& r) {
    sent.push_back(r);
    return true;
  };
  open(std::move(links));
  window->ChangeDriver();
  window->edit("DRN04")->SetText(cp("소나타"));
  // Cancelling brings back the stored value, here a blank field.
  window->CancelEdit();
  EXPECT_EQ(text("DRN04"), "");
  window->ChangeDriver();
  window->edit("DRN04")->SetText(cp("소나타"));
  window->SaveDriver();
  EXPECT_EQ(text("DRN04"), cp("소나타"));
  {
    xb::Table drn;
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    XB_ASSERT_OK(drn.goTo(2));
    EXPECT_EQ(drn.getTrimmed("DRN09"), "8501011234567");  // shown masked, kept as digits
    EXPECT_EQ(drn.getTrimmed("DRN04"), cp("소나타"));
  }

  window->SendMessage();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].phoneField, "DRN06");
  EXPECT_EQ(sent[0].callbackNumber, "01");

  boxes.answer(true);
  window->DeleteDriver();
  // The window moves to the driver that is left. The total still says 2 because the deleted row
  // stays in the table.
  EXPECT_EQ(window->positionText(), QStringLiteral("1 / 2"));
  EXPECT_EQ(text("DRN01"), "         1");
  // 하기사's mobile is too short: told, nothing sent.
  window->SendMessage();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(
      boxes.texts().last().endsWith(QStringLiteral("핸드폰 번호가 정확하지 않습니다. 확인요망")));
}

TEST_F(DriverWindowTest, SearchDialogAndOrderDialog) {
  open();
  {
    TFormDRDriverSeek seek(context);
    EXPECT_EQ(seek.rowCount(), 2);
    // Spaces alone count as no search, so both drivers are listed.
    seek.SetSearchText("   ");
    seek.Search();
    EXPECT_EQ(seek.rowCount(), 2);
    seek.SetSearchText(cp("가기"));
    seek.Search();
    EXPECT_EQ(seek.rowCount(), 1);
    // A quote is looked for as plain text; it fits nobody and must not upset the search.
    seek.SetSearchText("\"");
    seek.Search();
    EXPECT_EQ(seek.rowCount(), 0);
    // Found through the search key 1HA, as the name itself is written in Korean; small letters
    // match the capitals of the key.
    seek.SetSearchText("ha");
    seek.Search();
    ASSERT_EQ(seek.rowCount(), 1);
    seek.TakeCurrent();
    EXPECT_EQ(seek.ResultRecNo, 1u);
  }
  // SortDrivers waits in its dialog until that closes, so the choice is queued first and runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* sort = qobject_cast<TFormDRDriverSort*>(QApplication::activeModalWidget());
    ASSERT_NE(sort, nullptr);
    sort->ChooseItem(2);
    sort->accept();
  });
  window->SortDrivers();
  EXPECT_EQ(window->positionText(), QStringLiteral("1 / 2"));  // 가기사 first by name
}

TEST_F(DriverWindowTest, TheHistoryListsTheWholeNameAndDeletesOnlyWithThePassword) {
  xb::Table drh;
  XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
  // Three trips, two of them for 김. The one for 김철수 must not be listed, though his name begins the
  // same.
  addRow(drh,
         {{"DRH10", cp("김")}, {"DRH04", std::string("2024.05.01")}, {"DRH30", std::string("1")}});
  addRow(drh, {{"DRH10", cp("김철수")}, {"DRH04", std::string("2024.05.02")}});
  addRow(drh, {{"DRH10", cp("김")},
               {"DRH04", std::string("2024.05.03")},
               {"DRH30", std::string("3")},
               {"DRH13C", std::string("         3")},
               {"DRH11", int64_t(10000)}});
  // The shop's month as closing left it.
  {
    // Posts the same shop, date and amount as trip 3, so that deleting the trip has sales to take
    // back. The locks are declared before the unit begins, and the sales count once it commits.
    ShopLedgers ledgers;
    XB_ASSERT_OK(ledgers.open(dir.path()));
    data::UnitOfWork unit(dir.path());
    ledgers.declareLocks(unit);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(postShopSales(unit, ledgers, "         3", "2024.05.03", 10000, "SHOP"));
    XB_ASSERT_OK(unit.commit());
  }
  // Opens the ledgers anew on each call to see what is in the folder now. The key is the shop
  // number, ten wide, followed by year and month. A missing row gives -1, which can't be mistaken
  // for a month with sales of 0.
  auto monthSales = [&] {
    ShopLedgers ledgers;
    EXPECT_TRUE(ledgers.open(dir.path()).isOk());
    ledgers.plmm.setOrder("PL02");
    EXPECT_TRUE(ledgers.plmm.seek("         3202405", false).isOk());
    return ledgers.plmm.found() ? ledgers.plmm.getInt("PL05") : -1;
  };
  EXPECT_EQ(monthSales(), 10000);
  bool password = false;
  // The password check reads the flag when it is called, so setting it later opens the way for the
  // same window. The spaces around the name are dropped, as the title shows.
  TFormDRDriverHistory history(context, cp(" 김 "), [&] { return password; });
  EXPECT_EQ(history.windowTitle(), cp949::toQString(cp("드라이버 운행이력 ( 김 )")));
  EXPECT_EQ(history.rowCount(), 2);
  // The history starts on its last row, the trip of 2024.05.03, so that is the one DeleteTrip
  // takes.
  EXPECT_EQ(history.grid()->currentIndex().row(), 1);
  history.DeleteTrip();  // refused password: nothing asked
  EXPECT_TRUE(boxes.shown().empty());
  password = true;
  boxes.answer(true);
  history.DeleteTrip();
  EXPECT_EQ(history.rowCount(), 1);
  ASSERT_TRUE(drh.goTo(3).isOk());
  EXPECT_TRUE(drh.deleted());
  // Taken back as the archive's delete does: the month, with no sales left,
  // has no row any more.
  EXPECT_EQ(monthSales(), -1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("접수번호 : 3")));

  // The password is granted here, so the message is due to the empty list alone.
  TFormDRDriverHistory empty(context, cp("없는기사"), [] { return true; });
  empty.DeleteTrip();
  EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("자료삭제할 운행이력이 없습니다.")));
}

// The history draws the reception's time and the booking yellow, and no
// other column.
TEST_F(DriverWindowTest, TheHistoryDrawsTheReceptionAndBookingColumnsYellow) {
  xb::Table drh;
  XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
  addRow(drh, {{"DRH10", cp("김")}, {"DRH04", std::string("2024.05.01")}});
  TFormDRDriverHistory history(context, cp("김"), [] { return true; });
  const QAbstractItemModel* model = history.grid()->model();
  ASSERT_EQ(history.rowCount(), 1);
  // Gathers the headings of all yellow columns, so one too many fails just as one missing does.
  QStringList yellow;
  for (int col = 0; col < model->columnCount(); ++col)
    if (model->data(model->index(0, col), Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow))
      yellow << model->headerData(col, Qt::Horizontal).toString().trimmed();
  EXPECT_EQ(yellow, (QStringList{QStringLiteral("접수"), QStringLiteral("예약")}));
}
