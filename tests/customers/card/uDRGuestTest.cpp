// The customer card window: its commands on an empty table, a new
// customer with the number question, a change, a deletion and the seek of
// the caller-ID log while an entry is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include "CardFixture.h"
#include "ScriptedMessageBoxes.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/card/uDRGuest.h"
#include "platform/IniFile.h"
#include "platform/table/RowEdit.h"

using namespace cardtest;

namespace {

// Runs the whole card window against a temporary data folder with scripted message boxes and a
// fixed clock, so dates and answers are predictable. The folder override is declared before the
// context because members are built in that order and the context resolves its folders at once.
// Tests put their rows in first and then call open, which builds a new form. Commands are called
// on the form directly, and results are read from its widgets by object name or from the files.
struct CardWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return kNow; }};
  std::unique_ptr<TFormDRGuest> form;

  void SetUp() override { makeCardFolder(dir.path()); }
  void open() {
    form = std::make_unique<TFormDRGuest>(context);
    form->show();
  }
  TxEdit* field(const char* name) { return form->findChild<TxEdit*>(QString::fromLatin1(name)); }
  QString label(const char* name) {
    return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  uint32_t rows(const char* table) {
    // A separate handle is opened for each count, so it shows what reached the file and not what
    // the form holds in its own tables.
    xb::Table t;
    EXPECT_TRUE(t.open(dir / table).isOk());
    return t.recCount();
  }
};

TEST_F(CardWindow, CommandsOnAnEmptyTableDoNothing) {
  open();
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("0 / 0"));
  form->DeleteCustomer();
  form->ChangeCustomer();
  form->ChangeTripCount(1);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  EXPECT_EQ(rows("SLEVENT.DBF"), 0u);
  EXPECT_EQ(rows("DRS.DBF"), 0u);
}

TEST_F(CardWindow, NewCustomerGetsTheNextNumberAndIsShownAfterSaving) {
  open();
  form->NewCustomer();
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  // On an empty table the proposed number is 1, as it is one above the highest on file.
  EXPECT_EQ(field("xEditSLM05")->Text(), key(1));
  EXPECT_EQ(label("StaticTextSORT"), QStringLiteral("LastNo"));
  EXPECT_EQ(field("xEditSLM07")->Text(), "2024.06.01");
  // A new entry starts with 01 in the mobile field. The mask characters are stripped first, so
  // only the digits are compared.
  EXPECT_EQ(DigitsOnly(field("xEditSLM12")->Text()), "01");
  field("xEditSLM01")->SetText(cp("홍길동"));
  form->SaveCustomer();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("홍길동"));
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("1 / 1"));
  EXPECT_EQ(rows("DRS.DBF"), 1u);
  EXPECT_EQ(rows("SLEVENT.DBF"), 1u);
}

TEST_F(CardWindow, EnteringATelephoneSelectsTheNumberAfterItsAreaCode) {
  open();
  form->NewCustomer();
  struct Case {
    const char* field;
    int start;
    int length;
  };
  // The mobile selection starts at 2, right after the 01 a new entry is given, so typing replaces
  // positions 2 to 11 and keeps that beginning. The telephone leaves its first four positions
  // alone.
  for (const Case& c : {Case{"xEditSLM27", 4, 10}, Case{"xEditSLM12", 2, 10}}) {
    SCOPED_TRACE(c.field);
    TxEdit* edit = field(c.field);
    // The focus event is sent by hand with the Tab reason, so the test does not depend on the
    // window system giving the window real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->selectionStart(), c.start);
    EXPECT_EQ(edit->selectedText().size(), c.length);
  }
  // Any other masked field entered by Tab selects its whole value, which
  // typing replaces.
  TxEdit* date = field("xEditSLM07");
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(date, &in);
  EXPECT_EQ(date->selectionStart(), 0);
  EXPECT_EQ(date->selectedText().size(), 10);
}

TEST_F(CardWindow, AMemoOrMailDomainTheCodePageCannotHoldIsRefusedNotSaved) {
  const QString unstorable = QStringLiteral("맛집 \U0001F600");  // an emoji has no CP949 form
  for (const char* widget : {"Memo88", "ComboBoxMailSite"}) {
    SCOPED_TRACE(widget);
    // The scripted boxes outlive a pass of the loop, so the count taken beforehand shows that the
    // save added exactly one message.
    const qsizetype told = boxes.texts().size();
    // This replaces the form of the previous pass, which was left in an unsaved entry.
    open();
    form->NewCustomer();
    field("xEditSLM01")->SetText(cp("홍길동"));
    if (QString(widget) == "Memo88") {
      form->findChild<QPlainTextEdit*>(widget)->setPlainText(unstorable);
    } else {
      form->findChild<QComboBox*>(widget)->setEditText(unstorable);
    }
    form->SaveCustomer();
    EXPECT_EQ(form->mode(), QStringLiteral("입력"));
    ASSERT_EQ(boxes.texts().size(), told + 1);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("저장할 수 없는 문자")));
    EXPECT_EQ(rows("DRM.DBF"), 0u);
  }
}

TEST_F(CardWindow, ATakenNumberAsksAndYesSavesUnderTheNextOne) {
  {
    xb::Table drm;
    XB_ASSERT_OK(drm.open(dir / "DRM.DBF"));
    addCustomer(drm, 1, cp("갑"));
  }
  open();
  form->NewCustomer();
  // The form proposed 2, as 1 is in use. Typing 1 over it brings about the clash.
  field("xEditSLM05")->SetText(key(1));
  // Answering no must keep the entry open and write nothing, so the same form can be saved again
  // below.
  boxes.answer(false);
  form->SaveCustomer();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("고객번호는\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 자동으로 "
                           "부여한 후\r저장하겠습니까 ?\r"));
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  EXPECT_EQ(rows("DRM.DBF"), 1u);
  boxes.answer(true);
  form->SaveCustomer();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  // The replacement is the highest number plus one, here 1 + 1 = 2, and the card shows it after
  // saving.
  EXPECT_EQ(field("xEditSLM05")->Text(), key(2));
  EXPECT_EQ(rows("DRM.DBF"), 2u);
}

TEST_F(CardWindow, ChangeDeleteAndTheLogsSeekWhileEntering) {
  {
    xb::Table drm, drs;
    XB_ASSERT_OK(drm.open(dir / "DRM.DBF"));
    addCustomer(drm, 1, cp("갑"));
    addCustomer(drm, 2, cp("을"));
    XB_ASSERT_OK(drs.open(dir / "DRS.DBF"));
    addStats(drs, 1, 5);
  }
  open();
  form->SeekCustomerNumber(key(1));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("갑"));
  EXPECT_EQ(TrimStr(field("xEditDRS07")->Text()), "5");

  form->ChangeCustomer();
  field("xEditSLM01")->SetText(cp("병"));
  form->SeekCustomerNumber(key(2));  // the log's F5 meanwhile: the entry stays
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("병"));
  form->SaveCustomer();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("병"));
  EXPECT_EQ(field("xEditSLM05")->Text(), key(1));

  // The refusal comes first: the log must stay at the one row written by the change, and only the
  // confirmed deletion may add the second.
  boxes.answer(false);
  form->DeleteCustomer();
  EXPECT_EQ(rows("SLEVENT.DBF"), 1u);  // only the change
  boxes.answer(true);
  form->DeleteCustomer();
  EXPECT_EQ(rows("SLEVENT.DBF"), 2u);
  // After the deletion the card moves on to the remaining customer, and the position text no
  // longer counts the deleted row.
  EXPECT_EQ(field("xEditSLM05")->Text(), key(2));
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("1 / 1"));
}

// The card may have stood a while on the screen: a change starts from the
// customer as the other PCs left it, not from what was drawn earlier.
TEST_F(CardWindow, AChangeStartsFromTheRowAsAnotherPcLeftIt) {
  {
    xb::Table drm;
    XB_ASSERT_OK(drm.open(dir / "DRM.DBF"));
    addCustomer(drm, 1, cp("갑"));
  }
  open();
  form->SeekCustomerNumber(key(1));
  // This makes sure the card was drawn before the member number existed, as otherwise the later
  // check would prove nothing.
  ASSERT_EQ(TrimStr(field("xEditDRM05")->Text()), "");
  {
    xb::Table drm;  // another PC gives the customer a member number
    XB_ASSERT_OK(drm.open(dir / "DRM.DBF"));
    XB_ASSERT_OK(drm.goTo(1));
    xb::RowEdit row(drm);
    XB_ASSERT_OK(drm.setString("DRM05", "M77"));
    // The commit comes before ChangeCustomer, which has to read the row again to see M77.
    XB_ASSERT_OK(row.commit());
  }
  form->ChangeCustomer();
  EXPECT_EQ(form->mode(), QStringLiteral("수정"));
  EXPECT_EQ(TrimStr(field("xEditDRM05")->Text()), "M77");
  field("xEditSLM01")->SetText(cp("병"));
  form->SaveCustomer();
  // The number survives the save because the entry was filled from the fresh row. An entry based
  // on the earlier drawing would have written the blank back.
  EXPECT_EQ(TrimStr(field("xEditDRM05")->Text()), "M77");
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("병"));
}

// The trip grid has a current row: the trip the table stands on after the
// card is drawn (the newest), in sight however many trips there are.
TEST_F(CardWindow, TheTripGridStandsOnTheNewestTripInSight) {
  {
    xb::Table drm, drh;
    XB_ASSERT_OK(drm.open(dir / "DRM.DBF"));
    addCustomer(drm, 1, cp("갑"));
    addCustomer(drm, 2, cp("을"));
    XB_ASSERT_OK(drh.open(dir / "DRH.DBF"));
    // Days count from 2024.01.01, so customer 1 gets trips up to day 39, 2024.02.09, and customer
    // 2 starts at day 100, 2024.04.10. With the year first and fixed widths, the text sorts by
    // date.
    auto day = [](int i) { return QDate(2024, 1, 1).addDays(i).toString("yyyy.MM.dd").toStdString(); };
    for (int i = 0; i < 40; ++i) addTrip(drh, 1, day(i));
    for (int i = 0; i < 3; ++i) addTrip(drh, 2, day(100 + i));
  }
  open();
  auto* grid = form->findChild<QTableView*>(QStringLiteral("DBGridDRH"));
  ASSERT_NE(grid, nullptr);
  // The long list comes first, so the current row has to move from 39 to 2 when the second
  // customer has only three trips.
  for (int number : {1, 2}) {
    form->SeekCustomerNumber(key(number));
    // Pending events are handled first, so that layout and scrolling are settled before the
    // position of the row is measured.
    QApplication::processEvents();
    const int rows = grid->model()->rowCount();
    ASSERT_EQ(rows, number == 1 ? 40 : 3);
    const QModelIndex current = grid->currentIndex();
    ASSERT_TRUE(current.isValid()) << number;
    EXPECT_EQ(current.row(), rows - 1) << number;
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(current))) << number;
  }
}

TEST_F(CardWindow, TheBrowseOrderIsKeptAcrossShowings) {
  open();
  form->close();
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  // The order is written while the form is closed, so the next showing has to read it from the
  // file. Closing again must leave the same value there.
  ini.writeInteger("SORT", "INDEX", 4);
  form->show();
  EXPECT_EQ(label("StaticTextLAST"), QStringLiteral("고객번호순"));
  form->close();
  EXPECT_EQ(ini.readInteger("SORT", "INDEX", 0), 4);
}

}  // namespace

namespace {

// Checks the buttons in both modes on one form. While viewing, saving is off because there is no
// entry. During an entry the commands that would leave or move the card are off, and cancelling
// returns to viewing without writing a row.
TEST_F(CardWindow, ViewingOffersEveryCommandAndEditingOnlySaveAndCancel) {
  open();
  for (const char* name : {"BitBtnNew", "BitBtnSeek", "BitBtnSort", "BitBtnPrtOn", "BitBtnImage",
                           "BitBtnHisAll", "SpeedButtonLst", "BitBtnINC"})
    EXPECT_TRUE(form->findChild<QWidget*>(name)->isEnabled()) << name;
  EXPECT_FALSE(form->findChild<QWidget*>("BitBtnSaveOk")->isEnabled());
  form->NewCustomer();
  for (const char* name : {"BitBtnNew", "BitBtnPrtOn", "SpeedButtonLst", "BitBtnExit"})
    EXPECT_FALSE(form->findChild<QWidget*>(name)->isEnabled()) << name;
  for (const char* name : {"BitBtnSaveOk", "BitBtnSaveCancel", "BitBtnReferrer"})
    EXPECT_TRUE(form->findChild<QWidget*>(name)->isEnabled()) << name;
  form->CancelEntry();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  EXPECT_EQ(rows("DRM.DBF"), 0u);
}

}  // namespace
