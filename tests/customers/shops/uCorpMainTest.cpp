// The partner-shop card window: commands on an empty table, a new shop
// with its defaults, the number question and the delete confirmation word
// for word, the caller-ID seek with an entry pending, and the browse order
// kept across closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "../../common/PostcodeFixture.h"
#include "ScriptedMessageBoxes.h"
#include "ShopFixture.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "customers/shops/ShopSettings.h"
#include "customers/pictures/uBPImage.h"
#include "customers/shops/uCorpMain.h"
#include "customers/pictures/uSLImage.h"

using namespace shoptest;

// Drives a TFormCorpMain window over table files in a temporary folder and checks what it shows,
// what it asks and what it writes. SetUp prepares the folder, a test then adds shops and saves
// settings, and open() comes after that so the window starts from them. Tests call the window's
// commands or press keys in its fields. They read the outcome from child widgets found by object
// name, from the message boxes recorded in boxes, and from tables opened separately from the
// window.
struct ShopWindow : ::testing::Test {
  // The order of these members matters: the folder must exist before home takes its path, and home
  // must be in place before context calls resolveAppFolders(). Destruction runs in reverse, so the
  // form goes first, while its context and folder are still there.
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  // The clock is fixed, so a date the window fills in by itself can be compared with a literal.
  AppContext context{resolveAppFolders(), [] { return kShopClock; }};
  // Stays null until open(), which leaves a test room to write rows and settings first.
  std::unique_ptr<TFormCorpMain> form;

  void SetUp() override { makeShopFolder(dir.path()); }
  // A second call in the same test builds the new window before the old one is destroyed, because
  // the right-hand side is evaluated before the assignment.
  void open() {
    form = std::make_unique<TFormCorpMain>(context, ShopCardLinks{});
    form->show();
  }
  // To be called before open(). The table is a local, so this handle is gone by the time the
  // window opens its own.
  void addShops(std::initializer_list<ShopEntry> shops) {
    xb::Table slc;
    XB_ASSERT_OK(slc.open(dir / "SLC.DBF"));
    for (const ShopEntry& e : shops) addShop(slc, e);
  }
  // The name must be the object name of an existing child, since callers dereference the result
  // directly.
  TxEdit* field(const char* name) { return form->findChild<TxEdit*>(QString::fromLatin1(name)); }
  QString label(const char* name) {
    return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  // Counts through a separate handle, so the number comes from the table file and not from the
  // window's own state. EXPECT is used because a gtest ASSERT cannot return from a function that
  // gives back a value.
  uint32_t rows(const char* table) {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / table).isOk());
    return t.recCount();
  }
};

TEST_F(ShopWindow, CommandsOnAnEmptyTableDoNothing) {
  open();
  // The label reads position / total, and both are 0 without a row.
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("0 / 0"));
  form->DeleteShop();
  form->ChangeShop();
  form->StepShop(1);
  // Without a row the row's windows do not open (they would wait here).
  form->EditMemo();
  form->ShowPicture();
  form->ShowLedger();
  form->ShowHistory();
  form->PrintShop();
  // An empty list shows that DeleteShop returned before its confirmation, which it does ask when a
  // shop is current.
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  // A confirmed delete and a saved new shop each add a row here in the tests below, so zero means
  // no command got as far as recording something.
  EXPECT_EQ(rows("SLEVENT.DBF"), 0u);
}

// The starred captions open their calendar and code lists while editing.
TEST_F(ShopWindow, TheEntryAidsAreUsableWhileEditing) {
  open();
  form->NewShop();
  for (const char* aid : {"StaticTextSLM07", "StaticTextSLM04", "StaticTextSLC19",
                          "StaticTextSLC14", "StaticTextSLC15"}) {
    auto* button = form->findChild<QPushButton*>(QString::fromLatin1(aid));
    // Stops before the next line would dereference a null button; the streamed name tells which of
    // the five failed.
    ASSERT_NE(button, nullptr) << aid;
    EXPECT_TRUE(button->isEnabled()) << aid;
  }
}

TEST_F(ShopWindow, ANewShopStartsFromTheRememberedDefaultsAndIsShownAfterSaving) {
  // Both settings are written before open() and differ from each other in place: the area code
  // shows up in a telephone field, the mail choice in two check boxes.
  saveShopAreaCode("031");
  saveShopMailChoice(context.programLogFolder(), 3);
  open();
  form->NewShop();
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  EXPECT_EQ(label("StaticTextHead"), QStringLiteral("입력"));
  // With no shops in the table the first number offered is 1, in the stored key form that shopKey
  // gives.
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(1));
  EXPECT_EQ(label("StaticTextSORT"), QStringLiteral("LastNo"));
  EXPECT_EQ(field("xEditSLM07")->Text(), "2024.06.01");
  // Only the digits are compared, so separators shown by the field do not matter.
  EXPECT_EQ(DigitsOnly(field("xEditSLM27")->Text()), "031");
  EXPECT_EQ(DigitsOnly(field("xEditSLM12")->Text()), "01");
  // Mail choice 3 ticks both this box and CheckBoxDM31, and it is stored as "3" in SLM39 at the
  // end of the test.
  EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxDM21"))->isChecked());
  EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxDM31"))->isChecked());
  field("xEditSLM01")->SetText(cp("가나식당"));
  field("xEditSLM27")->SetText("031-234-5678");
  form->SaveShop();
  // On failure the joined texts of the boxes are printed, which tells why the save was refused.
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("가나식당"));
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("1 / 1"));
  EXPECT_EQ(rows("SLEVENT.DBF"), 1u);
  xb::Table slc;
  XB_ASSERT_OK(slc.open(dir / "SLC.DBF"));
  XB_ASSERT_OK(slc.goTop());
  // The telephone typed as 031-234-5678 is stored in CID27 without its hyphens, so a lookup there
  // has to use bare digits.
  EXPECT_EQ(slc.getTrimmed("CID27"), "0312345678");
  EXPECT_EQ(slc.getString("SLM39"), "3");
}

// Both amounts, 99,999,999,999 and 9,999,999,999, exceed 4,294,967,295, the largest unsigned
// 32-bit value. The save must stop with one message, stay in entry mode and add no row.
TEST_F(ShopWindow, AnAmountBeyondThirtyTwoBitsIsRefusedNotStoredAsZero) {
  struct Case {
    const char* field;
    const char* typed;
  };
  for (const Case& c : {Case{"xEditSLC12", "99,999,999,999"}, Case{"xEditSLM53", "9999999999"}}) {
    SCOPED_TRACE(c.field);
    // The recorded boxes add up over both passes, so each pass compares with the count it started
    // from.
    const size_t before = boxes.shown().size();
    open();
    form->NewShop();
    field("xEditSLM01")->SetText("Shop");
    field(c.field)->SetText(c.typed);
    form->SaveShop();
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_TRUE(boxes.shown().back().text.contains(QStringLiteral("자리수를 넘습니다")))
        << boxes.shown().back().text.toStdString();
    EXPECT_EQ(form->mode(), QStringLiteral("입력"));
    EXPECT_EQ(rows("SLC.DBF"), 0u);
    // Ends the pending entry, so the next pass does not replace a window that is still in entry
    // mode.
    form->CancelEntry();
  }
}

// Saves the same entry twice: No leaves everything as typed, Yes gives it a free number and stores
// it.
TEST_F(ShopWindow, ATakenNumberAsksWordForWordAndNoKeepsTheEntry) {
  addShops({sampleShop(1)});
  open();
  form->NewShop();
  // The short form "1" must be recognised as the stored shopKey(1), otherwise no question would
  // appear.
  field("xEditSLM05")->SetText("1");
  field("xEditSLM01")->SetText(cp("마바식당"));
  // The answer is set before the command because the box is answered while SaveShop is still
  // running.
  boxes.answer(false);
  form->SaveShop();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("고객번호는\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 자동으로 "
                           "부여한 후\r저장하겠습니까 ?\r"));
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("마바식당"));
  EXPECT_EQ(rows("SLC.DBF"), 1u);
  boxes.answer(true);
  form->SaveShop();
  EXPECT_EQ(form->mode(), QStringLiteral("조회"));
  // Shop 1 is the only one stored, so the automatic number is 2.
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(2));
}

TEST_F(ShopWindow, DeleteAsksWordForWordAndStandsOnThePreviousShop) {
  addShops({sampleShop(1, cp("가")), sampleShop(2, cp("나"))});
  open();
  // The window opens on the last shop, so it is shop 2 that gets deleted and shop 1 that remains
  // to stand on.
  ASSERT_EQ(field("xEditSLM05")->Text(), shopKey(2));
  boxes.answer(false);
  form->DeleteShop();
  // Answering No leaves no event row; the single row at the end therefore belongs to the confirmed
  // delete.
  EXPECT_EQ(rows("SLEVENT.DBF"), 0u);
  boxes.answer(true);
  form->DeleteShop();
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text,
            QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고 "
                           "운행관련내역, 거래내역등의\r관련된 정보는 삭제되지 않는점에 "
                           "유의하십시오.\r\r"));
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(1));
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("1 / 1"));
  EXPECT_EQ(rows("SLEVENT.DBF"), 1u);
}

TEST_F(ShopWindow, TheCallerSeekWithAPendingShopAnsweredNoKeepsTheTypedFields) {
  addShops({sampleShop(1, cp("가나식당")), sampleShop(2, cp("다라식당"))});
  open();
  form->NewShop();
  field("xEditSLM05")->SetText("2");
  field("xEditSLM01")->SetText(cp("마바식당"));
  // A field from the SLC group beside the SLM ones, to show that the kept entry covers both.
  field("xEditSLC08")->SetText(cp("홍길동"));
  boxes.answer(false);
  // The entry is still pending and its number 2 is taken. With No as the answer the seek is given
  // up: the card does not move to shop 1 and no third row is written.
  form->SeekShopNumber("1");
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("마바식당"));
  EXPECT_EQ(field("xEditSLC08")->Text(), cp("홍길동"));
  EXPECT_EQ(rows("SLC.DBF"), 2u);

  // With the entry cancelled nothing is pending, and the same seek now moves the card.
  form->CancelEntry();
  form->SeekShopNumber("1");
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("가나식당"));
  form->SeekShopNumber("");  // a blank number does not move the card
  EXPECT_EQ(field("xEditSLM01")->Text(), cp("가나식당"));
}

TEST_F(ShopWindow, ClosingKeepsTheOrderAndReopeningShowsItsLastShop) {
  ShopEntry a = sampleShop(1, cp("가"));
  ShopEntry b = sampleShop(2, cp("나"));
  ShopEntry c = sampleShop(3, cp("다"));
  // Only shops 1 and 3 get a branch postcode. Order 7 lists just those two, so the position is 2 /
  // 2, and 222-222 sorts last, which makes shop 3 the current one.
  a.branchZip = "111-111";
  c.branchZip = "222-222";
  addShops({a, b, c});
  saveShopOrder(context.programLogFolder(), 7);
  open();
  EXPECT_EQ(label("StaticTextLAST"), QStringLiteral("사업부순"));
  EXPECT_EQ(label("StaticTextRec"), QStringLiteral("2 / 2"));
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(3));
  form->close();
  EXPECT_EQ(loadShopOrder(context.programLogFolder()), 7);
  // The same window object is shown again, so this checks what closing left behind in it as well
  // as the stored order.
  form->show();
  EXPECT_EQ(label("StaticTextLAST"), QStringLiteral("사업부순"));
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(3));
}

TEST_F(ShopWindow, EnterInTheNameOrATelephoneOfANewShopWarnsAndLeavesTheCardWhereItWas) {
  ShopEntry a = sampleShop(1, cp("가나식당"), "02-123-4567");
  a.mailBranch = true;
  addShops({a, sampleShop(2, cp("다라"), "031-555-8888")});
  open();
  // Focus takes effect only in an active window, so the form is activated before setFocus and the
  // key presses.
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  form->NewShop();
  field("xEditSLM01")->SetText(cp("가나"));
  field("xEditSLM01")->setFocus();
  QTest::keyClick(field("xEditSLM01"), Qt::Key_Return);
  EXPECT_TRUE(boxes.shown().empty());  // a part of a name is not a duplicate
  // The complete name of shop 1, unlike the part of it tried before, so this time Enter warns.
  field("xEditSLM01")->SetText(cp("가나식당"));
  field("xEditSLM01")->setFocus();
  QTest::keyClick(field("xEditSLM01"), Qt::Key_Return);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("이미 존재하는 업체명입니다.\r")));
  // This is the telephone of shop 2. The warning adds a second box to the list but leaves the
  // typed number in the field.
  field("xEditSLM27")->SetText("031-555-8888");
  field("xEditSLM27")->setFocus();
  QTest::keyClick(field("xEditSLM27"), Qt::Key_Return);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("이미 존재하는 전화번호입니다.\r")));
  EXPECT_EQ(form->mode(), QStringLiteral("입력"));
  EXPECT_EQ(DigitsOnly(field("xEditSLM27")->Text()), "0315558888");
  // Cancelled, the card shows the shop and order it showed before.
  form->CancelEntry();
  // Shop 2 was the last of the two when the window opened, so it is the one to come back to.
  EXPECT_EQ(field("xEditSLM05")->Text(), shopKey(2));
  EXPECT_EQ(label("StaticTextLAST"), QStringLiteral("관리번호순"));
}

TEST_F(ShopWindow, APostcodeFillsTheAddressAndTheAreaCodeOfTelephonesNotTypedYet) {
  // The postcode data has to be in the folder before Enter looks up 612-020.
  buildPostcodeFixture(dir.path());
  saveShopAreaCode("031");
  open();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  form->NewShop();
  field("xEditSLM28")->SetText("031-222-3333");  // a fax already typed stays
  field("xEditSLM21")->SetText("612-020");
  field("xEditSLM21")->setFocus();
  QTest::keyClick(field("xEditSLM21"), Qt::Key_Return);
  EXPECT_EQ(field("xEditSLM21")->Text(), "612-020");
  EXPECT_EQ(TrimStr(field("xEditSLM22")->Text()), cp("부산 해운대구 우동"));
  // This field held only the remembered 031, so the Busan address replaces it with 051, while the
  // complete fax number below is kept.
  EXPECT_EQ(DigitsOnly(field("xEditSLM27")->Text()), "051");
  EXPECT_EQ(DigitsOnly(field("xEditSLM28")->Text()), "0312223333");
  EXPECT_EQ(DigitsOnly(field("xEditSLM34")->Text()), "031");  // the head office is untouched
}

TEST_F(ShopWindow, ThePictureButtonOpensTheOlderPictureWhenOneExistsElseTheJpegWindow) {
  addShops({sampleShop(7)});
  open();
  // The window the button opens, as its class and picture key; closed with Esc.
  auto opened = [&] {
    std::string seen;
    // click() does not return while the modal dialog is open. The timer is therefore set
    // beforehand and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (auto* older = qobject_cast<TFormSLImage*>(dialog)) seen = "older " + older->PictureKey;
      if (auto* jpeg = qobject_cast<TFormBPImage*>(dialog)) seen = "jpeg " + jpeg->PictureKey;
      // Closes a dialog of any class, because otherwise click() would not return and the test
      // would hang instead of failing.
      if (dialog) dialog->close();
    });
    form->findChild<QPushButton*>(QStringLiteral("SpeedButtonImage"))->click();
    return seen;
  };
  EXPECT_EQ(opened(), "jpeg C7");
  std::filesystem::create_directories(dir / "IMAGE");
  // The content is deliberately not a picture: that the file exists under M, the key C7 and .OLE
  // is enough to choose the older window.
  std::ofstream(dir / "IMAGE" / "MC7.OLE") << "not a compound file";
  EXPECT_EQ(opened(), "older C7");
}
