// The reception desk window offscreen, driven by keys: a new reception from
// the customer popup, the log's prefilled reception, a change saved to the
// row it was loaded from, cancel with a reason, the marks, the lists and
// the popup flag while the panel is open.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "../../support/ScriptedMessageBoxes.h"
#include "ReceptionFixture.h"
#include "common/AppContext.h"
#include "common/grids/TableModel.h"
#include "common/edit/xEdit.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/desk/uDRDay.h"
#include "dispatch/desk/uDRDayCancel.h"
#include "dispatch/desk/uDRDaySet.h"
#include "dispatch/desk/uDRScanDRM.h"
#include "platform/IniFile.h"
#include "platform/table/RowEdit.h"

namespace {

class uDRDayTest : public ReceptionFixture {
 protected:
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(),
                     [] { return QDateTime(QDate(2026, 12, 10), QTime(10, 5, 30)); }};
  std::unique_ptr<TFormDRDay> desk;

  void SetUp() override {
    ReceptionFixture::SetUp();
    // Receptions wait for a driver: the lists show where each one stands.
    IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_AUTODRIVE", "N");
    desk = std::make_unique<TFormDRDay>(context);
    desk->show();
    QApplication::setActiveWindow(desk.get());
    // Keys and the focus reach the desk once the window system has it up.
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk.get()));
  }

  void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : desk->grid(), Qt::Key(k), modifiers);
  }
  QLineEdit* field(const char* name) { return desk->panel()->edit(name); }
  int rows() { return desk->grid()->model()->rowCount(); }

  // Runs `inDialog` on the modal dialog the next command opens.
  template <typename Dialog>
  void whenOpen(std::function<void(Dialog*)> inDialog) {
    QTimer::singleShot(0, [inDialog] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      inDialog(dialog);
    });
  }

  uint32_t addReception(const char* number, const char* driver = "") {
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string(number)},
                   {"DRD02", cp("손님")},
                   {"DRD10", std::string(driver)},
                   {"DRD15", std::string("09:00")},
                   {"DRD07", std::string("  :  ")},
                   {"DRD11", int64_t(10000)}});
    return t.drd.recCount();
  }
};

TEST_F(uDRDayTest, CreationSwitchesThePopupOnAndTheClockWritesTheDate) {
  EXPECT_TRUE(context.popupEnabled());
  EXPECT_EQ(context.operatingDate(), kDate);  // the first showing reads the clock
  EXPECT_EQ(desk->countLabel(DeskList::Waiting)->text(), QStringLiteral("대기 0"));
}

TEST_F(uDRDayTest, SpaceNewCallerF12SavesAWaitingReceptionWithItsNumber) {
  whenOpen<TFormDRScanDRM>([](TFormDRScanDRM* popup) {
    popup->searchEdit()->setText(QStringLiteral("01099990000"));
    QTest::keyClick(popup, Qt::Key_F2);  // "NEW"
  });
  QTest::keyClick(desk->grid(), Qt::Key_Space);
  ASSERT_FALSE(desk->idle());
  EXPECT_FALSE(context.popupEnabled());
  EXPECT_EQ(field("xEditDRD30")->text(), QStringLiteral("2612100001"));
  EXPECT_EQ(field("xEditDRD12")->text().trimmed(), QStringLiteral("010-9999-0000"));
  field("xEditDRD02")->setText(QStringLiteral("박영희"));
  field("xEditDRD06")->setText(QStringLiteral("역전"));
  field("xEditDRD08")->setText(QStringLiteral("시청"));
  field("xEditDRD11")->setText(QStringLiteral("12"));  // thousands
  QTest::keyClick(field("xEditDRD11"), Qt::Key_Return);
  EXPECT_EQ(field("xEditDRD11")->text(), QStringLiteral("12,000"));
  EXPECT_EQ(field("xEditDRD14")->text(), QStringLiteral("12,000"));
  key(Qt::Key_F12);
  ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
  EXPECT_TRUE(context.popupEnabled());
  EXPECT_EQ(drd(1, "DRD30"), "2612100001");
  EXPECT_EQ(drd(1, "DRD02"), cp("박영희"));
  EXPECT_EQ(drdInt(1, "DRD11"), 12000);
  EXPECT_EQ(drd(1, "DRD31"), "");
  EXPECT_EQ(drd(1, "DRD15"), "10:05");
  EXPECT_EQ(t.drd.getString("DRD07"), "  :  ");  // no reservation: not drawn red
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 0}));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(desk->countLabel(DeskList::Waiting)->text(), QStringLiteral("대기 1"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

// F12 with the caret still in the fare box: the fare's leave rules run
// first, exactly as Enter would have run them (10 -> 10,000 and the deposit
// after it); so does the save button.
TEST_F(uDRDayTest, F12InTheFareBoxAppliesItsLeaveRulesBeforeTheSave) {
  for (bool byButton : {false, true}) {
    whenOpen<TFormDRScanDRM>([](TFormDRScanDRM* popup) {
      popup->searchEdit()->setText(QStringLiteral("01099990000"));
      QTest::keyClick(popup, Qt::Key_F2);
    });
    QTest::keyClick(desk->grid(), Qt::Key_Space);
    ASSERT_FALSE(desk->idle());
    QLineEdit* fare = field("xEditDRD11");
    fare->setFocus();
    fare->selectAll();
    QTest::keyClicks(fare, QStringLiteral("10"));
    if (byButton) {
      auto* save = desk->findChild<QPushButton*>(QStringLiteral("BitBtnSave"));
      ASSERT_NE(save, nullptr);
      QTest::mouseClick(save, Qt::LeftButton);
    } else {
      QTest::keyClick(fare, Qt::Key_F12);
    }
    ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
    const uint32_t rec = t.drd.recCount();
    EXPECT_EQ(drdInt(rec, "DRD11"), 10000) << byButton;
    EXPECT_EQ(drdInt(rec, "DRD14"), 10000) << byButton;
  }
}

TEST_F(uDRDayTest, APopupCancelledOpensNothingAndEscLeavesThePanelWithoutARow) {
  whenOpen<TFormDRScanDRM>([](TFormDRScanDRM* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
  QTest::keyClick(desk->grid(), Qt::Key_Space);
  EXPECT_TRUE(desk->idle());
  EXPECT_TRUE(context.popupEnabled());
  desk->StartKnownCallerReception(customerNo(), "DRM", "0212345678");
  ASSERT_FALSE(desk->idle());
  key(Qt::Key_Escape);
  EXPECT_TRUE(desk->idle());
  EXPECT_EQ(t.drd.recCount(), 0u);
}

TEST_F(uDRDayTest, TheLogsKnownCallerIsPrefilledAndSavedWithTheCallerNumber) {
  desk->StartKnownCallerReception(customerNo(), "DRM", "0212345678");
  ASSERT_FALSE(desk->idle());
  EXPECT_EQ(field("xEditDRD02")->text(), QStringLiteral("김철수"));
  EXPECT_EQ(field("xEditDRD12")->text().trimmed(), QStringLiteral("02-1234-5678"));
  EXPECT_EQ(field("xEditDRS03")->text(), QStringLiteral("300"));
  key(Qt::Key_F12);
  ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
  EXPECT_EQ(drd(1, "DRD01"), customerNo());
  EXPECT_EQ(drd(1, "DRD31"), "0212345678");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 0}));
}

TEST_F(uDRDayTest, AKnownCallersTripsShowUnderThePanelForPastingAndTheAddress) {
  addRow(t.drh, {{"DRH01", std::string(customerNo())},
                 {"CID12", std::string("0212345678")},
                 {"DRH06", cp("터미널")},
                 {"DRM01", cp("3번 출구")}});
  desk->StartKnownCallerReception(customerNo(), "DRM", "0212345678");
  ASSERT_TRUE(desk->historyGrid()->isVisibleTo(desk.get()));
  EXPECT_EQ(desk->historyGrid()->model()->rowCount(), 1);
  desk->panel()->pasteButton()->click();
  EXPECT_EQ(field("xEditDRD06")->text(), QStringLiteral("터미널"));
  EXPECT_EQ(field("xEditDRM01")->text(), QStringLiteral("3번 출구"));
  // 15 two-byte characters: the 28 bytes of the destination detail end
  // on the 14th.
  field("xEditDRD21")->setText(QString(15, QChar(0xAC00)));
  desk->panel()->addressButton()->click();
  EXPECT_EQ(field("xEditDRM02")->text(), QString(14, QChar(0xAC00)));
  key(Qt::Key_Escape);
  EXPECT_FALSE(desk->historyGrid()->isVisibleTo(desk.get()));
  EXPECT_FALSE(desk->panel()->pasteButton()->isEnabled());
}

TEST_F(uDRDayTest, EnteringTheTelephoneSelectsWhatFollowsTheProposedDigits) {
  desk->StartUnknownCallerReception("", "", "", "");
  struct Case {
    const char* text;
    int caret;
    const char* selected;
  } cases[] = {{"01", 2, " -          "}, {" 02-123-4567", 12, "  "}, {"", 4, "          "}};
  for (const Case& c : cases) {
    auto* phone = qobject_cast<TxEdit*>(field("xEditDRD12"));
    ASSERT_NE(phone, nullptr);
    phone->SetText(c.text);
    field("xEditDRD02")->setFocus();
    phone->setFocus();
    // The field selects what follows the proposed digits once the focus is in.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return phone->selectedText() == QString::fromUtf8(c.selected) &&
             (phone->hasSelectedText() ? phone->selectionStart() : phone->cursorPosition()) == c.caret;
    }, 10000)) << c.text;
    EXPECT_EQ(phone->selectedText(), QString::fromUtf8(c.selected)) << c.text;
    EXPECT_EQ(phone->hasSelectedText() ? phone->selectionStart() : phone->cursorPosition(), c.caret)
        << c.text;
  }
}

// The mobile typed as digits is saved with the dash its mask lays in,
// whether F12 comes with the caret still in the field or after Enter left
// it, and whether the whole number is typed over the field or only the rest
// after the proposed "01"; a change (F2) shows it as stored.
TEST_F(uDRDayTest, TheMobileTypedAsDigitsIsSavedWithItsDash) {
  struct Case {
    bool wholeNumber;
    bool enterFirst;
  } cases[] = {{true, false}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "whole " << c.wholeNumber << " enter " << c.enterFirst);
    desk->StartUnknownCallerReception("", "", "", "");
    ASSERT_FALSE(desk->idle());
    field("xEditDRD02")->setText(QStringLiteral("박영희"));
    QLineEdit* phone = field("xEditDRD12");
    phone->setFocus();
    QTest::qWait(20);
    if (c.wholeNumber) phone->selectAll();
    QTest::keyClicks(phone,
                     c.wholeNumber ? QStringLiteral("01022223333") : QStringLiteral("022223333"));
    if (c.enterFirst) {
      QTest::keyClick(phone, Qt::Key_Return);
      EXPECT_NE(QApplication::focusWidget(), phone);
    }
    key(Qt::Key_F12);
    ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
    const uint32_t rec = t.drd.recCount();
    EXPECT_EQ(drd(rec, "DRD12"), "010-22223333");
    EXPECT_EQ(drd(rec, "CID12"), "01022223333");
  }
  desk->ShowList(DeskList::All);
  desk->grid()->selectRow(static_cast<TableModel*>(desk->grid()->model())->rowOf(1));
  key(Qt::Key_F2);
  ASSERT_FALSE(desk->idle());
  EXPECT_EQ(field("xEditDRD12")->text().trimmed(), QStringLiteral("010-22223333"));
}

TEST_F(uDRDayTest, EnterStepsThroughTheFieldsAndLooksTheRouteUpBothWays) {
  addRow(t.drc, {{"DRC12", cp("시청")}, {"DRC22", cp("역전")}, {"DRC05", int64_t(17000)}});
  desk->StartUnknownCallerReception("0311112222", "", "", "");
  field("xEditDRD06")->setText(QStringLiteral("역전"));
  field("xEditDRD08")->setText(QStringLiteral("시청"));
  QTest::keyClick(field("xEditDRD06"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), field("xEditDRM01"));
  EXPECT_EQ(field("xEditDRD11")->text(), QStringLiteral("17,000"));
  // Through the minutes box to the reception time.
  auto* minutes = desk->panel()->findChild<QComboBox*>(QStringLiteral("ComboBoxDRD44"));
  minutes->setFocus();
  QTest::keyClick(minutes->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), field("xEditDRD15"));
}

// The desk's amounts hold what the closed trip holds: the eighth digit of
// a fare is refused as it is typed. A reception whose fare another program
// stored wider is told at the save, and nothing is written.
TEST_F(uDRDayTest, AmountsStopAtWhatClosingHoldsAndAWiderStoredOneIsToldAtTheSave) {
  desk->StartUnknownCallerReception("0311112222", "", "", "");
  ASSERT_FALSE(desk->idle());
  QLineEdit* fare = field("xEditDRD11");
  fare->setFocus();
  fare->selectAll();
  QTest::keyClicks(fare, QStringLiteral("12345678"));
  EXPECT_EQ(fare->text().trimmed(), QStringLiteral("1234567"));
  key(Qt::Key_F12);
  ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
  const uint32_t saved = t.drd.recCount();
  EXPECT_EQ(drdInt(saved, "DRD11"), 1234567);

  const uint32_t wide = addReception("2612100009");
  ASSERT_TRUE(t.drd.goTo(wide).isOk());
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(t.drd.setInt("DRD11", 99999999));
    XB_ASSERT_OK(row.commit());
  }
  desk->ShowList(DeskList::All);
  auto* model = static_cast<TableModel*>(desk->grid()->model());
  desk->grid()->selectRow(model->rowOf(wide));
  key(Qt::Key_F2);
  ASSERT_FALSE(desk->idle());
  field("xEditDRD02")->setText(QStringLiteral("변경됨"));
  key(Qt::Key_F12);
  EXPECT_FALSE(desk->idle());
  ASSERT_FALSE(boxes.texts().isEmpty());
  EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("운행요금 99,999,999")))
      << boxes.texts().back().toStdString();
  EXPECT_NE(drd(wide, "DRD02"), cp("변경됨"));
  key(Qt::Key_Escape);
  EXPECT_TRUE(desk->idle());
}

// Both time fields are the shared masked field: Tab selects the whole time
// so typing replaces it; a time of day that cannot be is refused on
// leaving the field and again by F12, and nothing is saved.
TEST_F(uDRDayTest, TheTimeFieldsSelectOnTabAndRefuseImpossibleTimes) {
  for (const char* name : {"xEditDRD15", "xEditDRD07"}) {
    SCOPED_TRACE(name);
    desk->StartUnknownCallerReception("0311112222", "", "", "");
    ASSERT_FALSE(desk->idle());
    auto* time = qobject_cast<TxEdit*>(field(name));
    ASSERT_NE(time, nullptr);
    time->SetText("12:45");
    time->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(time->selectedText(), QStringLiteral("12:45"));
    QTest::keyClicks(time, QStringLiteral("930"));
    EXPECT_EQ(time->Text().substr(0, 4), "93:0");
    const qsizetype told = boxes.texts().size();
    QTest::keyClick(time, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), time);
    ASSERT_EQ(boxes.texts().size(), told + 1);
    EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("올바르지 않습니다")));

    time->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(time, QStringLiteral("2599"));
    EXPECT_EQ(time->Text(), "25:99");
    const uint32_t rows = t.drd.recCount();
    QTest::keyClick(time, Qt::Key_F12);
    EXPECT_FALSE(desk->idle());
    EXPECT_EQ(t.drd.recCount(), rows);
    EXPECT_EQ(QApplication::focusWidget(), time);

    time->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(time, QStringLiteral("2359"));
    QTest::keyClick(time, Qt::Key_F12);
    ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(drd(t.drd.recCount(), std::string(name) == "xEditDRD15" ? "DRD15" : "DRD07"),
              "23:59");
  }
}

TEST_F(uDRDayTest, AChangeIsSavedToItsRowAndRefusedWhenTheRowWasRenumberedOrDeleted) {
  struct Case {
    const char* name;
    std::function<void(xb::Table&)> meanwhile;
    bool saved;
  } cases[] = {
      {"untouched", [](xb::Table&) {}, true},
      {"renumbered",
       [](xb::Table& drd) {
         xb::RowEdit row(drd);
         ASSERT_TRUE(drd.setString("DRD30", "2612100009").isOk());
         ASSERT_TRUE(row.commit().isOk());
       },
       false},
      {"deleted",
       [](xb::Table& drd) {
         xb::RowEdit row(drd);
         ASSERT_TRUE(row.remove().isOk());
       },
       false},
  };
  int numbered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t first = addReception(("261210000" + std::to_string(++numbered)).c_str());
    const uint32_t last = addReception(("261210000" + std::to_string(++numbered)).c_str());
    desk->ShowList(DeskList::All);
    auto* model = static_cast<TableModel*>(desk->grid()->model());
    desk->grid()->selectRow(model->rowOf(first));
    key(Qt::Key_F2);
    ASSERT_FALSE(desk->idle());
    EXPECT_EQ(field("xEditDRD30")->text(), QString::fromStdString(drd(first, "DRD30")));
    field("xEditDRD02")->setText(QStringLiteral("변경됨"));
    ReceptionTables other;
    reopen(other);
    ASSERT_TRUE(other.drd.goTo(first).isOk());
    c.meanwhile(other.drd);
    // The list moves meanwhile (the log's F8 does so): the change still
    // goes to the row it was loaded from.
    desk->grid()->selectRow(model->rowOf(last));
    key(Qt::Key_F12);
    EXPECT_NE(drd(last, "DRD02"), cp("변경됨"));
    if (c.saved) {
      EXPECT_TRUE(desk->idle());
      EXPECT_EQ(drd(first, "DRD02"), cp("변경됨"));
      EXPECT_TRUE(boxes.texts().isEmpty());
    } else {
      EXPECT_FALSE(desk->idle());
      EXPECT_NE(drd(first, "DRD02"), cp("변경됨"));
      ASSERT_FALSE(boxes.texts().isEmpty());
      EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(kReceptionGoneMessage));
      key(Qt::Key_Escape);
      EXPECT_TRUE(desk->idle());
    }
  }
}

TEST_F(uDRDayTest, F3CancelsWithAReasonAndF3AgainRestoresAfterTheQuestion) {
  addReception("2612100001");
  desk->ShowList(DeskList::Waiting);
  ASSERT_TRUE(desk->session().showCounts(kDate).isOk());
  whenOpen<TFormDRDayCancel>([](TFormDRDayCancel* dialog) {
    dialog->reasonEdit()->setText(QStringLiteral("고객 취소"));
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  key(Qt::Key_F3);
  EXPECT_EQ(drd(1, "DRD20"), "Y");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 0, 1}));
  EXPECT_EQ(rows(), 0);  // gone from the waiting list
  desk->ShowList(DeskList::Cancelled);
  ASSERT_EQ(rows(), 1);
  boxes.answer(true);
  key(Qt::Key_F3);
  EXPECT_EQ(drd(1, "DRD20"), "");
  EXPECT_EQ(drd(1, "DRD15"), "10:05");
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 0, 0}));
  EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(DeskSession::kRestoreQuestion));
}

TEST_F(uDRDayTest, TheMarksSetAtOnceAndClearOnlyAfterYes) {
  addReception("2612100001");
  desk->ShowList(DeskList::Waiting);
  key(Qt::Key_F9);
  EXPECT_EQ(drd(1, "DRD32"), cp("◈"));
  key(Qt::Key_F9);  // answered no
  EXPECT_EQ(drd(1, "DRD32"), cp("◈"));
  boxes.answer(true);
  key(Qt::Key_F9);
  EXPECT_EQ(drd(1, "DRD32"), "");
  key(Qt::Key_F10);
  EXPECT_EQ(drd(1, "DRD34"), cp("◈"));
}

TEST_F(uDRDayTest, CommandsOnAnEmptyListTellThereIsNothingAndWriteNothing) {
  struct Case {
    int key;
    const char* message;
  } cases[] = {{Qt::Key_F2, ReceptionEntryModel::kNothingToChangeMessage},
               {Qt::Key_F3, DeskSession::kNothingToCancelMessage},
               {Qt::Key_F9, DeskSession::kNothingToMarkMessage},
               {Qt::Key_F10, DeskSession::kNothingToMarkMessage}};
  for (const Case& c : cases) {
    key(c.key);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(c.message)) << c.key;
    EXPECT_TRUE(desk->idle());
  }
  EXPECT_EQ(t.drd.recCount(), 0u);
}

TEST_F(uDRDayTest, TheListsShowTheirReceptionsAndTheMenuTellsTheCurrentOne) {
  addReception("2612100001");
  addReception("2612100002", "홍기사");
  struct Case {
    DeskList list;
    int rows;
  } cases[] = {
      {DeskList::Waiting, 1}, {DeskList::Driving, 1}, {DeskList::Cancelled, 0}, {DeskList::All, 2}};
  for (const Case& c : cases) {
    desk->ShowList(c.list);
    EXPECT_EQ(rows(), c.rows) << int(c.list);
  }
  EXPECT_EQ(desk->menuInfoLines()[0], QStringLiteral("접수번호 : 2612100002"));
  desk->GotoReception("", 1);
  EXPECT_EQ(desk->menuInfoLines()[0], QStringLiteral("접수번호 : 2612100001"));
}

// Another PC saves and dispatches receptions while this desk stands behind
// other windows: coming forward shows them in the list and the counts, and
// leaves a reception being typed as it is.
TEST_F(uDRDayTest, ComingForwardShowsWhatOtherPcsSavedMeanwhile) {
  addReception("2612100001");
  desk->ShowList(DeskList::Waiting);
  desk->grid()->selectRow(0);
  ASSERT_EQ(rows(), 1);
  addReception("2612100002");
  addReception("2612100003", "홍기사");
  DayCounts counts;  // the other PC's saves leave the day's counters right
  ASSERT_TRUE(recountDayCounters(t.drl, t.drd, t.drh, kDate, &counts).isOk());
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(desk.get(), &activate);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(desk->menuInfoLines()[0], QStringLiteral("접수번호 : 2612100001"));  // row kept
  EXPECT_TRUE(desk->countLabel(DeskList::All)->text().contains(QLatin1Char('3')));
  EXPECT_TRUE(desk->countLabel(DeskList::Driving)->text().contains(QLatin1Char('1')));

  desk->StartKnownCallerReception(customerNo(), "DRM", "0212345678");
  ASSERT_FALSE(desk->idle());
  field("xEditDRD08")->setText(QStringLiteral("입력중"));
  addReception("2612100004");
  QApplication::sendEvent(desk.get(), &activate);
  EXPECT_FALSE(desk->idle());
  EXPECT_EQ(field("xEditDRD08")->text(), QStringLiteral("입력중"));
  EXPECT_EQ(rows(), 2);
}

// A command's own dialogs hand the activation back to the desk before the
// command has written: the desk must not read its lists again under it.
TEST_F(uDRDayTest, ComingForwardInsideACommandLeavesItsReceptionAlone) {
  addReception("2612100001");
  addReception("2612100002");
  std::string written;
  DeskLinks links;
  links.assignDriver = [&](QWidget* owner, DeskSession& session) {
    addReception("2612100003");  // saved on another PC while the picker was up
    for (xb::Status s = t.drl.goTop(); s && !t.drl.eof(); s = t.drl.skip(1)) {
      xb::RowEdit counters(t.drl);  // the day's counters to be counted again
      ASSERT_TRUE(t.drl.setString("DRL01", "9999.99.99").isOk());
      ASSERT_TRUE(counters.commit().isOk());
    }
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(owner, &activate);
    xb::Table& drd = session.tables().drd;
    written = drd.getTrimmed("DRD30");
    xb::RowEdit row(drd);
    ASSERT_TRUE(drd.setString("DRD10", "KIM").isOk());
    ASSERT_TRUE(row.commit().isOk());
  };
  desk = std::make_unique<TFormDRDay>(context, links);
  desk->show();
  QApplication::setActiveWindow(desk.get());
  desk->grid()->selectRow(0);
  key(Qt::Key_F5);
  EXPECT_EQ(written, "2612100001");
  EXPECT_EQ(rows(), 2);  // the other two wait: the list is read again after the command
}

TEST_F(uDRDayTest, ALinkedCommandRunsOnTheCurrentReceptionAndTheListFollows) {
  addReception("2612100001");
  addReception("2612100002");
  std::vector<std::string> seen;
  DeskLinks links;
  links.assignDriver = [&](QWidget*, DeskSession& session) {
    xb::Table& drd = session.tables().drd;
    seen.push_back(drd.eof() ? "none" : drd.getTrimmed("DRD30"));
    if (drd.eof()) return;
    xb::RowEdit row(drd);
    ASSERT_TRUE(drd.setString("DRD10", "KIM").isOk());
    ASSERT_TRUE(row.commit().isOk());
  };
  desk = std::make_unique<TFormDRDay>(context, links);
  desk->show();
  QApplication::setActiveWindow(desk.get());
  desk->grid()->selectRow(0);
  key(Qt::Key_F5);
  EXPECT_EQ(rows(), 1);  // gone from the waiting list
  key(Qt::Key_F5);
  EXPECT_EQ(rows(), 0);
  key(Qt::Key_F5);
  EXPECT_EQ(seen, (std::vector<std::string>{"2612100001", "2612100002", "none"}));
  EXPECT_TRUE(context.popupEnabled());  // back on after the command
}

TEST_F(uDRDayTest, AltF12RecalculatesEvenWhileAReceptionIsTyped) {
  int runs = 0;
  DeskLinks links;
  links.shopSalesRecalc = [&](QWidget*, DeskSession&) { ++runs; };
  desk = std::make_unique<TFormDRDay>(context, links);
  desk->show();
  desk->StartUnknownCallerReception("0311112222", "", "", "");
  QTest::keyClick(field("xEditDRD06"), Qt::Key_F12, Qt::AltModifier);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(desk->idle());  // not saved by the F12 in it
  EXPECT_EQ(t.drd.recCount(), 0u);
}

TEST_F(uDRDayTest, TheSettingsOpenOnlyWithThePasswordAndTheirOkIsShownAtOnce) {
  bool granted = false;
  DeskLinks links;
  links.checkPassword = [&] { return granted; };
  desk = std::make_unique<TFormDRDay>(context, links);
  desk->show();
  bool opened = false, popupWhileOpen = true;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened = true;
      dialog->close();
    }
  });
  desk->OpenSettings();  // refused: the dialog never opens
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(desk->countLabel(DeskList::Waiting)->text(), QStringLiteral("대기 0"));
  granted = true;
  whenOpen<TFormDRDaySet>([&](TFormDRDaySet* settings) {
    opened = true;
    popupWhileOpen = context.popupEnabled();
    settings->check(&DaySetValues::hideCounts)->setChecked(true);
    QTest::keyClick(settings, Qt::Key_F12);
  });
  desk->OpenSettings();
  EXPECT_TRUE(opened);
  EXPECT_FALSE(popupWhileOpen);
  EXPECT_TRUE(context.popupEnabled());
  EXPECT_EQ(desk->countLabel(DeskList::Waiting)->text(), QStringLiteral("대기 -"));
}

TEST_F(uDRDayTest, TheLaterWindowsButtonsStayDisabledUntilLinked) {
  for (const char* caption :
       {"드라이버지정[F5]", "운행지시[F8]    ", "현재자료마감", "일괄자료마감", "운행자료 관리 "}) {
    QPushButton* button = nullptr;
    for (QPushButton* b : desk->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(caption)) button = b;
    ASSERT_NE(button, nullptr) << caption;
    EXPECT_FALSE(button->isEnabled()) << caption;
  }
}

// The desk's commands that lead into other windows tell what they do on a
// pointer's rest, as the other commands of the desk do.
TEST_F(uDRDayTest, TheCommandButtonsCarryTheirHints) {
  const std::pair<const char*, const char*> hints[] = {
      {"드라이버지정[F5]", "운행할 드라이버를 지정합니다"},
      {"운행지시[F8]    ",
       "접수시간/요금/출발지/도착지를 지정 드라이버에게 핸드폰 문자메세지로 전송합니다"},
      {"현재자료마감", "현재 접수자료를 진행중에서 마감으로 처리합니다"},
      {"일괄자료마감", "드라이버가 배차된 접수자료를 일괄마감 처리합니다"},
      {"신규접수", "접수된 내용을 입력합니다"}};
  for (const auto& [caption, hint] : hints) {
    QPushButton* button = nullptr;
    for (QPushButton* b : desk->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(caption)) button = b;
    ASSERT_NE(button, nullptr) << caption;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << caption;
  }
}

}  // namespace

// The list's wide note column is shown by its start: the destination keeps
// its place in sight at the desk's own size, as the operator reads a row.
TEST_F(uDRDayTest, TheDestinationStaysInSightBesideTheDepartureNote) {
  QTableView* grid = desk->grid();
  int destination = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c) {
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("도착지"))
      destination = c;
  }
  ASSERT_GE(destination, 0);
  QHeaderView* header = grid->horizontalHeader();
  EXPECT_LE(header->sectionViewportPosition(destination) + header->sectionSize(destination),
            grid->viewport()->width());
}
