// The postcode picker window and TxPostCode with it, on a fixture directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "PostcodeFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/postcode/xPostCode.h"
#include "platform/table/Table.h"

namespace {

// Checks the picker as TxPostCode opens it, from a search text to the values handed back or
// written into edit fields. The look-up call blocks while the modal picker is open, so each test
// queues its actions first and then makes the call. Whatever the actions leave open is closed
// afterwards, which lets the call return and the test go on.
struct PostcodePicker : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};

  void SetUp() override { buildPostcodeFixture(dir.path()); }
  static void whenShown(std::function<void(TFormPostCode&)> act) {
    // The zero timer fires in the picker's own event loop, once it is the active modal window. A
    // failed assertion in here leaves only this callback, not the test.
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<TFormPostCode*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("우편번호"));
      EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));  // not above other programs
      act(*form);
      // An action that did not close the picker would leave the look-up waiting for ever.
      if (form->isVisible()) form->reject();
    });
  }
};

TEST_F(PostcodePicker, EnterTakesTheRowTheGridStandsOn) {
  TxPostCode post(context, POSTCODETableOpen);
  whenShown([](TFormPostCode& form) {
    form.grid()->selectRow(1);  // zip order: 135-080, 135-090, ...
    QTest::keyClick(form.grid(), Qt::Key_Return);
  });
  // "13" is only part of a postcode, so the picker opens instead of the row being taken silently.
  ASSERT_TRUE(post.FindByZip("13", ""));
  EXPECT_EQ(post.Zip, "135-090");
  EXPECT_EQ(post.Address, cp("서울 강남구 \"큰\"길 "));
  EXPECT_EQ(post.DDD, "02 ");
}

TEST_F(PostcodePicker, EscCancelsAndLeavesTheResultsEmpty) {
  TxPostCode post(context, POSTCODETableOpen);
  whenShown([](TFormPostCode& form) { QTest::keyClick(form.grid(), Qt::Key_Escape); });
  // An empty address text offers the whole directory, so there is a picker to cancel.
  EXPECT_FALSE(post.FindByAddress(""));
  EXPECT_TRUE(post.Zip.empty());
  EXPECT_TRUE(post.Address.empty());
}

TEST_F(PostcodePicker, WithoutACurrentRowF12DoesNothing) {
  TxPostCode post(context, POSTCODETableOpen);
  bool stayed = false;
  whenShown([&stayed](TFormPostCode& form) {
    EXPECT_EQ(form.grid()->currentIndex().row(), -1);  // soft seek past the last postcode
    QTest::keyClick(form.grid(), Qt::Key_F12);
    // Noted inside the callback, because the picker is closed again by the time the look-up
    // returns.
    stayed = form.isVisible();
  });
  EXPECT_FALSE(post.FindByZip("999-9", ""));
  EXPECT_TRUE(stayed);
}

TEST_F(PostcodePicker, LookUpIntoWritesTheChosenRowIntoBothFields) {
  TxPostCode post(context, POSTCODETableOpen);
  TxEdit zip, address;
  // A partial postcode, which the chosen row replaces in full.
  zip.SetText("13");
  whenShown([](TFormPostCode& form) {
    form.grid()->selectRow(1);
    QTest::keyClick(form.grid(), Qt::Key_Return);
  });
  ASSERT_TRUE(post.LookUpInto(&zip, &address, true));
  EXPECT_EQ(zip.Text(), "135-090");
  EXPECT_EQ(address.Text(), cp("서울 강남구 \"큰\"길 "));
}

TEST_F(PostcodePicker, LookUpIntoLeavesAnEmptyZipMaskAlone) {
  TxPostCode post(context, POSTCODETableOpen);
  TxEdit zip, address;
  zip.SetText(" - ");
  address.SetText(cp("서울"));
  // The timer is tied to this object: if no event loop runs during the call, the pending callback
  // is dropped when the test ends and cannot hit a later window.
  QObject guard;  // no picker may open; if one does, it is failed and closed
  QTimer::singleShot(0, &guard, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "the picker opened";
      w->close();
    }
  });
  EXPECT_FALSE(post.LookUpInto(&zip, &address, true));
  // Both fields keep their texts to the blank, so a look-up without an answer writes nothing back.
  EXPECT_EQ(zip.Text(), " - ");
  EXPECT_EQ(address.Text(), cp("서울"));
}

}  // namespace
