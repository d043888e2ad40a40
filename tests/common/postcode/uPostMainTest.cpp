// The postcode directory window on a fixture directory in a temp folder:
// showing, sort, add, change, delete, find and rebuild, the options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "PostcodeFixture.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/grids/HighlightModel.h"
#include "common/postcode/uPostMain.h"
#include "common/postcode/uPostSeek.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xProgress.h"
#include "platform/table/Table.h"

namespace {

// Drives the postcode directory window by keys, buttons and direct calls, over a six-record
// directory built in a temporary folder. The window works on its own open table, while stored
// results are read back from the file through a second table handle. Options and replacement
// tables must be in place before open(), because the window takes them up there. Scripted message
// boxes answer the questions and keep their texts for checking. Grid rows count from 0 in the
// order shown, records from 1 in file order, so the two numbers seldom agree.
struct PostMainWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  // Members initialise in declaration order, so the folders are resolved while the override above
  // already points at the temporary folder.
  AppContext context{resolveAppFolders()};
  // Declared last and so destroyed first, while the context it was built with still exists.
  std::unique_ptr<TFormPostMain> form;

  void SetUp() override { buildPostcodeFixture(dir.path()); }
  // Kept apart from SetUp so that a test can store an option or replace the table before the
  // window reads them.
  void open() {
    form = std::make_unique<TFormPostMain>(context, POSTCODETableOpen);
    form->show();
  }
  struct Stored {
    std::string zip, sido, gugun, ddd, etc;
    bool deleted;
  };
  // Opens the file anew, so it sees what was written and not what the window's edits or table
  // buffer hold.
  Stored row(uint32_t recNo) {
    xb::Table t;
    XB_EXPECT_OK(t.open(dir / "POSTCODE.DBF"));
    XB_EXPECT_OK(t.goTo(recNo));
    // The area code is read untrimmed because its trailing blank is part of what is checked: "02 "
    // and not "02".
    return {t.getTrimmed("ZIPCODE"), t.getTrimmed("SIDO"), t.getTrimmed("GUGUN"),
            t.getString("DDD"),      t.getTrimmed("ETC"),  t.deleted()};
  }
  // Records start at 1, so 0 can stand for having no current row.
  uint32_t current() { return form->table().eof() ? 0 : form->table().recNo(); }
  void select(int gridRow) { form->grid()->selectRow(gridRow); }
  // Asks the model for the colour of a cell in the top row; yellow marks the column the grid is
  // sorted by, 0 for postcode and 1 for address.
  QColor background(int column) {
    auto* m = form->grid()->model();
    return m->data(m->index(0, column), Qt::BackgroundRole).value<QColor>();
  }
};

TEST_F(PostMainWindow, ShowsTheDirectoryInPostcodeOrderAndSwitchesToAddressOrder) {
  open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("전국우편번호"));
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  EXPECT_EQ(form->positionLabel()->text(), QStringLiteral("1 / 6"));
  EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("135-080"));
  EXPECT_EQ(form->dongEdit()->Text(), cp("역삼동"));
  EXPECT_EQ(form->dddEdit()->Text(), "02 ");  // as stored
  EXPECT_EQ(background(0), QColor(Qt::yellow));
  EXPECT_NE(background(1), QColor(Qt::yellow));
  // Switching the order keeps the current record and only moves its place: record 1 goes from
  // position 1 to position 6.
  form->addressOrderButton()->setChecked(true);
  EXPECT_EQ(form->table().orderName(), "ETC");
  EXPECT_EQ(background(1), QColor(Qt::yellow));
  EXPECT_EQ(form->positionLabel()->text(), QStringLiteral("6 / 6"));  // 서울 강남구 역삼동 is last
  select(0);
  EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("712-010"));  // 경북 경산시
}

TEST_F(PostMainWindow, AddWithAutoFillStartsFromTheCurrentRowAndAppends) {
  ASSERT_TRUE(FoundSettingSave(context.programLogFolder(), "POSTAUTO", 1));
  open();
  ASSERT_TRUE(form->autoFillBox()->isChecked());
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(form->heading(), QStringLiteral("신규입력"));
  EXPECT_FALSE(form->grid()->isEnabled());
  // Auto-fill keeps the first three digits and blanks the last three, so 135-080 becomes a start
  // for a neighbouring postcode.
  EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("135-   "));
  EXPECT_EQ(form->gugunEdit()->Text(), cp("강남구"));
  form->codeEdit()->SetText("135-999");
  form->dongEdit()->setText(QStringLiteral("삼성동"));
  QTest::keyClick(form->dongEdit(), Qt::Key_F12);
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  // The fixture has six records, so an appended one is number 7.
  const Stored added = row(7);
  EXPECT_EQ(added.zip, "135-999");
  EXPECT_EQ(added.ddd, "02 ");
  // The address text is put together again on saving: the new 삼성동 is in it, with the parcel 1-5
  // carried over from record 1.
  EXPECT_EQ(added.etc, cp("서울 강남구 삼성동 1-5"));
  EXPECT_EQ(current(), 7u);
}

TEST_F(PostMainWindow, AddWithoutAutoFillKeepsThePostcodeAndBlanksTheRest) {
  open();
  form->Add();
  EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("135-080"));
  EXPECT_EQ(form->sidoEdit()->Text(), "    ");
  EXPECT_EQ(form->gugunEdit()->Text(), " ");
  QTest::keyClick(form->codeEdit(), Qt::Key_Escape);  // cancel: nothing written
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  // The new row exists only in the edit fields until it is saved, so cancelling leaves the count
  // at six.
  EXPECT_EQ(form->table().recCount(), 6u);
}

TEST_F(PostMainWindow, SaveOfAChangeWithAutoNextMovesToTheNextRowOrStaysOnTheLast) {
  ASSERT_TRUE(FoundSettingSave(context.programLogFolder(), "POSTMODI", 1));
  open();
  select(0);  // 135-080, then 135-090
  QTest::keyClick(form->grid(), Qt::Key_F3);
  EXPECT_EQ(form->heading(), QStringLiteral("자료수정"));
  form->dddEdit()->clear();
  // Real key strokes are sent because the change to capitals is checked for typing.
  QTest::keyClicks(form->dddEdit(), QStringLiteral("02a"));  // typed letters become capitals
  EXPECT_EQ(form->dddEdit()->text(), QStringLiteral("02A"));
  form->Save();
  EXPECT_EQ(row(1).ddd, "02A");
  // The next row is meant in postcode order: after 135-080 comes 135-090, which is record 6, not
  // record 2.
  EXPECT_EQ(current(), 6u);
  select(5);  // the last postcode: 999-001
  form->Change();
  form->Save();
  // No row follows 999-001, so the window stays on record 5 instead of running past the end.
  EXPECT_EQ(current(), 5u);
}

TEST_F(PostMainWindow, DeleteAsksWithThePostcodeAndAddress) {
  open();
  select(2);  // 612-020
  // The first pass declines and must leave the record alone; the second accepts the same question
  // for the same row.
  boxes.answer(false);
  QTest::keyClick(form->grid(), Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Confirm);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("612-020\r\r부산 해운대구 우동")));
  EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\r\r확실히 삭제하겠습니까?")));
  EXPECT_FALSE(row(4).deleted);
  boxes.answer(true);
  form->Delete();
  EXPECT_TRUE(row(4).deleted);
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  // Only the total after the slash is checked: the deleted record no longer counts, so six becomes
  // five.
  EXPECT_EQ(form->positionLabel()->text().split(" / ").last(), QStringLiteral("5"));
}

TEST_F(PostMainWindow, AChangeToARowAnotherPcDeletedMeanwhileIsToldNotWritten) {
  open();
  select(2);  // 612-020, record 4
  // Editing starts before the other handle deletes the record, so the window learns of the
  // deletion only when it saves.
  form->Change();
  {
    xb::Table other;
    XB_ASSERT_OK(other.open(dir / "POSTCODE.DBF"));
    XB_ASSERT_OK(other.goTo(4));
    // The lock is held over the deletion and released after the commit, so the window's save meets
    // a finished change and no lock.
    XB_ASSERT_OK(other.lock());
    XB_ASSERT_OK(other.deleteRecord());
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  form->dongEdit()->setText(QStringLiteral("좌동"));
  form->Save();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(form->heading(), QStringLiteral("자료수정"));  // the operator may cancel
  EXPECT_TRUE(row(4).deleted);
  EXPECT_EQ(row(4).etc, cp("부산 해운대구 우동"));
}

TEST_F(PostMainWindow, ChangeAndDeleteDoNothingOnAnEmptyDirectory) {
  std::filesystem::remove(dir / "POSTCODE.DBF");
  // The index goes with the table, since it describes the rows of the directory being replaced.
  std::filesystem::remove(dir / "POSTCODE.NSX");
  XB_ASSERT_OK(POSTCODETableCreate(dir / "POSTCODE.DBF"));
  open();
  form->Change();
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  form->Delete();
  // With no current row there is nothing to name in the question, so Delete returns without
  // asking.
  EXPECT_TRUE(boxes.shown().empty());
  form->Add();  // adding stays possible
  form->codeEdit()->SetText("100-100");
  form->Save();
  EXPECT_EQ(row(1).zip, "100-100");
}

TEST_F(PostMainWindow, FindGoesToTheRowChosenInTheSearchWindow) {
  open();
  auto search = [](const char* text, int pick) {
    // Find blocks in a modal window, so the answers are queued beforehand and run inside that
    // window's event loop. A pick of -1 takes the row the search itself stopped on.
    QTimer::singleShot(0, [text, pick] {
      auto* seek = qobject_cast<TFormPostSeek*>(QApplication::activeModalWidget());
      ASSERT_NE(seek, nullptr);
      seek->searchEdit()->setText(QString::fromUtf8(text));
      QTest::keyClick(seek->searchEdit(), Qt::Key_Return);
      if (pick >= 0) seek->grid()->selectRow(pick);
      QTest::keyClick(seek->grid(), Qt::Key_F12);
    });
  };
  search("712-", -1);  // digits and dashes: seek in postcode order
  QTest::keyClick(form->grid(), Qt::Key_F5);
  EXPECT_EQ(current(), 2u);
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  EXPECT_EQ(form->table().orderName(), "ZIPCODE");
  EXPECT_TRUE(form->table().filter().empty());
  search("\"큰\"", -1);  // any other text: the address filter, quoted
  form->Find();
  EXPECT_EQ(current(), 6u);
  // All six rows are back, so the address search leaves no filter on the directory window.
  EXPECT_EQ(form->model()->rowCount(), 6);
}

TEST_F(PostMainWindow, RebuildSetsAreaCodesAndAddressTextsByProvince) {
  open();
  boxes.answer(true);
  QTest::keyClick(form->grid(), Qt::Key_F7);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(
      QStringLiteral("이 작업은 지역번호(DDD)와 행정단위주소를 재구성합니다.")));
  EXPECT_EQ(row(1).ddd, "02 ");
  EXPECT_EQ(row(1).etc, cp("서울 강남구 역삼동 1-5"));
  // 경산시 is an exception within its province: it gets 053, while 포항시 in the same province gets 054.
  EXPECT_EQ(row(2).ddd, "053");  // 경북 경산시
  EXPECT_EQ(row(3).ddd, "054");  // 경북, another district
  EXPECT_EQ(row(4).ddd, "051");
  EXPECT_EQ(row(5).ddd, "099");  // a province the table does not know keeps its code
  // The empty district still leaves its separating blank, hence two blanks between province and
  // town.
  EXPECT_EQ(row(5).etc, cp("북한  개성"));
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
  EXPECT_EQ(form->table().orderName(), "ZIPCODE");
}

TEST_F(PostMainWindow, ARebuildStoppedByALockSaysHowFarItGot) {
  open();
  xb::Table holder;
  XB_ASSERT_OK(holder.open(dir / "POSTCODE.DBF"));
  // The rebuild goes in record order: records 1 and 2 are done, then record 3, postcode 790-100,
  // stops it. That gives the count of 2 in the message.
  XB_ASSERT_OK(holder.goTo(3));
  XB_ASSERT_OK(holder.lock());
  // The timeout is a setting outside the window, so it is shortened to avoid a long wait and set
  // back right after the rebuild.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  boxes.answer(true);
  form->Rebuild();
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(holder.unlock());
  // The first box is the question before the rebuild, the second the report of the stop.
  ASSERT_EQ(boxes.shown().size(), 2u);
  const QString told = boxes.shown()[1].text;
  EXPECT_TRUE(told.contains(QStringLiteral("790-100"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("2건"))) << told.toStdString();
  EXPECT_EQ(row(2).ddd, "053");  // done before the stop
  EXPECT_EQ(row(4).ddd, "051");
  EXPECT_EQ(row(4).etc, cp("부산 해운대구 우동"));  // the fixture's own text, untouched
  // The progress window has to be gone on the failing path too, or it would stay over the
  // directory window.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TFormProgress*>(w) && w->isVisible());
  EXPECT_EQ(form->heading(), QStringLiteral("자료조회"));
}

TEST_F(PostMainWindow, ClosingStoresTheOptions) {
  open();
  form->autoFillBox()->setChecked(true);
  form->autoNextBox()->setChecked(true);
  // Outside editing Esc closes the window; during an add it only cancels the entry.
  QTest::keyClick(form->grid(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->table().isOpen());
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "POSTAUTO"), 1);
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "POSTMODI"), 1);
}

TEST(ProgressWindow, TitleRangeAndValue) {
  TFormProgress progress;
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("처리중입니다"));
  EXPECT_FALSE(progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint));  // not above other programs
  progress.SetProgressTitle(QStringLiteral("우편번호 지역번호 재구성작업"));
  // The gauge takes plain counts, so 20 of 50 is stored as 20 and not turned into a percentage.
  progress.SetProgressMax(50);
  progress.SetProgressValue(20);
  EXPECT_EQ(progress.progressTitle(), QStringLiteral("우편번호 지역번호 재구성작업"));
  EXPECT_EQ(progress.gauge()->maximum(), 50);
  EXPECT_EQ(progress.gauge()->value(), 20);
}

}  // namespace
