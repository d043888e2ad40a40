// The route fares window: typing into cells, Enter modes, order and
// position, delete with its question.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../../support/ScriptedMessageBoxes.h"
#include "ReceptionFixture.h"
#include "dispatch/reception/uDRCostManu.h"

namespace {

class uDRCostManuTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    for (const char* from : {"역전", "공항", "시청"})
      addRow(t.drc, {{"DRC12", cp(from)}, {"DRC22", cp("터미널")}, {"DRC05", int64_t(9000)}});
  }
  int64_t fare(uint32_t recNo, const char* field = "DRC05") {
    EXPECT_TRUE(t.drc.goTo(recNo).isOk());
    return t.drc.getInt(field);
  }
  // Types `text` into the grid's current cell (the first key opens the
  // cell's editor) and presses Enter there.
  static void type(TFormDRCostManu& window, const char* text) {
    QTest::keyClick(window.grid(), text[0]);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QString::fromLatin1(text + 1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the rows are read again after the write
  }
  ScriptedMessageBoxes boxes;
};

TEST_F(uDRCostManuTest, EnterWritesTheCellAndMovesRightOrDown) {
  TFormDRCostManu window(dir.path());
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.grid()->setFocus();
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "1000000");  // past the fare's limit: refused and told
  EXPECT_EQ(fare(1), 9000);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("요금(원)"))) << boxes.texts()[0].toStdString();
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "20000");
  EXPECT_EQ(fare(1), 20000);
  EXPECT_EQ(window.grid()->currentIndex().column(), 3);
  type(window, "12");
  EXPECT_EQ(fare(1, "DRC03"), 12);
  window.enterDown()->click();
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 2));
  type(window, "15000");
  EXPECT_EQ(fare(1), 15000);
  EXPECT_EQ(window.grid()->currentIndex().row(), 1);
  EXPECT_EQ(window.grid()->currentIndex().column(), 2);
  EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(uDRCostManuTest, ThePositionCountsInNameOrderWhenTheBoxIsTicked) {
  TFormDRCostManu window(dir.path());
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.grid()->setCurrentIndex(window.grid()->model()->index(2, 0));  // 시청
  EXPECT_EQ(window.positionLabel()->text().toStdString(), "3 /       3");
  window.orderBox()->click();
  EXPECT_EQ(window.positionLabel()->text().toStdString(), "2 /       3");
  EXPECT_EQ(window.grid()->model()->index(0, 0).data().toString(), QStringLiteral("공항"));
}

TEST_F(uDRCostManuTest, F4AsksAndDeletesOnlyOnYes) {
  TFormDRCostManu window(dir.path());
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.grid()->setFocus();
  QTest::keyClick(window.grid(), Qt::Key_F4);  // answered No
  EXPECT_EQ(window.grid()->model()->rowCount(), 3);
  boxes.answer(true);
  QTest::keyClick(window.grid(), Qt::Key_F4);
  EXPECT_EQ(boxes.texts().value(0),
            QStringLiteral("역전   -->   터미널\r\r확실히 삭제하겠습니까?"));
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_TRUE(t.drc.deleted());
}

}  // namespace
