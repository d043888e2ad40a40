// The multi-criteria selection window and its openers' protocol: what the
// operator's ticks and typing lead to, what is stored on closing, and what
// the opener ends up showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <set>

#include "CardWindowFixture.h"
#include "common/edit/xEdit.h"
#include "customers/selection/uDRGuestScope.h"
#include "platform/IniFile.h"

using namespace cardtest;

namespace {

// Customers 1-4: 1 and 3 "김", 2 and 3 rode; the program folder is the
// data folder.
struct ScopeWindow : CardWindowTest {
  void SetUp() override {
    // The base set-up has to run first, because the tables filled below are inherited members.
    CardWindowTest::SetUp();
    addCustomer(tables.drm, 1, cp("김일"));
    addCustomer(tables.drm, 2, cp("이이"));
    addCustomer(tables.drm, 3, cp("김삼"));
    addCustomer(tables.drm, 4, cp("박사"));
    // Only customers 2 and 3 get a statistics row, so a condition on a DRS column can never select
    // 1 or 4.
    addStats(tables.drs, 2, 4);
    addStats(tables.drs, 3, 7);
  }

  std::filesystem::path ini() const { return dir / "LOG" / "DRSCOPE.INI"; }

  // Collects the customers whose SLM99 holds the token. The opener may have left a filter that
  // hides rows, so it is lifted for the walk and put back afterwards. The walk moves the current
  // row, so a check of where the opener left the table must come before this call.
  std::set<int> carrying(const std::string& token) {
    std::set<int> numbers;
    const std::string filter = tables.drm.filter();
    XB_EXPECT_OK(tables.drm.setFilter(""));
    for (xb::Status s = tables.drm.goTop(); s && !tables.drm.eof(); s = tables.drm.skip(1))
      if (tables.drm.getTrimmed("SLM99") == token) numbers.insert(int(tables.drm.getInt("SLM05")));
    XB_EXPECT_OK(tables.drm.setFilter(filter));
    return numbers;
  }

  void tick(TFormDRGuestScope& d, ScopeKey k, const std::string& from, const std::string& to = {}) {
    d.tickBox(k)->setChecked(true);
    d.fromField(k)->SetText(from);
    // Some conditions have a single field and no upper bound; for them `to` is dropped. Where the
    // field exists, leaving `to` out empties it.
    if (d.toField(k)) d.toField(k)->SetText(to);
  }

  // While the opener's modal dialog runs: `act` on it.
  void onDialog(std::function<void(TFormDRGuestScope&)> act) {
    // The zero timer fires only once an event loop runs, which here is the modal dialog's own. It
    // must therefore be set before the opener is called, and `act` is captured by value because
    // onDialog has returned by then. `act` also has to close the dialog, or the opener does not
    // return.
    QTimer::singleShot(0, [act] {
      auto* d = qobject_cast<TFormDRGuestScope*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      act(*d);
    });
  }
};

TEST_F(ScopeWindow, BothGroupsMarkTheCustomersMeetingAllAndTheOpenerShowsThem) {
  std::string token = "000000";
  onDialog([this](TFormDRGuestScope& d) {
    // The name condition admits customers 1 and 3, the count from 1 to 999999 admits 2 and 3, and
    // only customer 3 meets both.
    tick(d, ScopeKey::DRS07, "1", "999,999");
    tick(d, ScopeKey::SLM01, cp(" 김 "));
    d.Ok();
  });
  // The answer is scripted beforehand, because the question is asked inside the opener's call.
  boxes.answer(true);
  ASSERT_TRUE(SelectCustomersByConditions(context, tables.drm, tables.drs, &token, false));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(
      boxes.texts()[0],
      QStringLiteral("전체 4개중에\n1개의 자료가 선택되었습니다.\n\n선택된 자료만 보시겠습니까?"));
  EXPECT_EQ(tables.drm.getInt("SLM05"), 3);
  EXPECT_EQ(carrying(token), std::set<int>{3});
  const IniFile file(ini());
  EXPECT_EQ(file.readString("DRGScope", "CSLM01", ""), "Y");
  // The values are stored tidied: the blanks around the name are gone, and "999,999" loses its
  // comma.
  EXPECT_EQ(file.readString("DRGScope", "FSLM01", ""), cp("김"));
  EXPECT_EQ(file.readString("DRGScope", "TDRS07", ""), "999999");
  EXPECT_FALSE(
      IniFile(dir / "LOG" / "SLPOSITION.INI").readString("DRGuestScope", "TOP", "").empty());
}

// The dialog acts on F12's release, which the edit field would keep.
// The count and amount rows read "[from] 부터 [to] 까지": each word right
// after its own field, on the field's line.
TEST_F(ScopeWindow, EachBoundWordFollowsItsOwnField) {
  TFormDRGuestScope d(context);
  d.show();
  // Pending layout events are handled first, so that the positions measured below are the ones on
  // screen.
  QApplication::processEvents();
  // Finds the nearest label with this text to the right of the field and overlapping its height,
  // or null. Both rectangles are mapped to the dialog, since widgets with different parents have
  // different origins. For a field whose right edge is 149, a label starting at 155 has a gap of 6
  // and wins over one at 300 with a gap of 151.
  auto wordAfter = [&d](const TxEdit* field, const QString& word) -> const QLabel* {
    const QRect f(field->mapTo(&d, QPoint(0, 0)), field->size());
    const QLabel* nearest = nullptr;
    int gap = 0;
    for (const QLabel* label : d.findChildren<QLabel*>()) {
      if (label->text() != word) continue;
      const QRect l(label->mapTo(&d, QPoint(0, 0)), label->size());
      if (l.left() < f.right() || l.bottom() < f.top() || l.top() > f.bottom()) continue;
      if (!nearest || l.left() - f.right() < gap) {
        nearest = label;
        gap = l.left() - f.right();
      }
    }
    return nearest;
  };
  for (ScopeKey k : {ScopeKey::DRS07, ScopeKey::DRS08}) {
    const QLabel* from = wordAfter(d.fromField(k), QStringLiteral("부터"));
    ASSERT_NE(from, nullptr) << int(k);
    const int toLeft = d.toField(k)->mapTo(&d, QPoint(0, 0)).x();
    // The word must also end before the second field begins, so it stands between the two bounds.
    EXPECT_LT(from->mapTo(&d, QPoint(from->width(), 0)).x(), toLeft) << int(k);
    EXPECT_NE(wordAfter(d.toField(k), QStringLiteral("까지")), nullptr) << int(k);
  }
}

TEST_F(ScopeWindow, F12InAnEditFieldRunsTheSelection) {
  std::string token = "000000";
  onDialog([this](TFormDRGuestScope& d) {
    tick(d, ScopeKey::SLM01, cp(" 김 "));
    d.fromField(ScopeKey::SLM01)->setFocus();
    QTest::keyClick(d.fromField(ScopeKey::SLM01), Qt::Key_F12);
    // If F12 did not close the dialog, this does, so the opener returns and the expectations fail
    // instead of the test hanging.
    if (d.isVisible()) d.reject();
  });
  boxes.answer(true);
  EXPECT_TRUE(SelectCustomersByConditions(context, tables.drm, tables.drs, &token, false));
  EXPECT_EQ(carrying(token), (std::set<int>{1, 3}));
}

TEST_F(ScopeWindow, CancelStoresTheConditionsAndMarksNothing) {
  std::string token = "000000";
  onDialog([this](TFormDRGuestScope& d) {
    tick(d, ScopeKey::SLM05, "1", "50");
    d.reject();
  });
  EXPECT_FALSE(SelectCustomersByConditions(context, tables.drm, tables.drs, &token, false));
  EXPECT_NE(token, "000000");  // the earlier selection has lapsed
  EXPECT_TRUE(carrying(token).empty());
  EXPECT_TRUE(boxes.texts().isEmpty());
  EXPECT_TRUE(tables.drm.filter().empty());
  const IniFile file(ini());
  EXPECT_EQ(file.readString("DRGScope", "CSLM05", ""), "Y");
  // The raw text of the file is searched, so the upper bound typed as 50 must be stored in the
  // form of key(50).
  EXPECT_NE(readFile(ini()).find("TSLM05=" + key(50)), std::string::npos);
  // The window position is stored after Ok but not after a cancel, unlike the conditions.
  EXPECT_EQ(IniFile(dir / "LOG" / "SLPOSITION.INI").readString("DRGuestScope", "TOP", ""), "");
}

TEST_F(ScopeWindow, AnEmptiedCountIsRefusedAndTheDialogStaysOpen) {
  TFormDRGuestScope d(context);
  // Without an opener the test hands over both tables and the token itself. The dialog is shown
  // without a modal loop, so Ok returns here and the open window can be examined.
  d.CustomerTable = &tables.drm;
  d.StatsTable = &tables.drs;
  d.SelectionToken = "123456";
  d.show();
  tick(d, ScopeKey::DRS07, "", "10");
  d.Ok();
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(carrying("123456").empty());
  EXPECT_TRUE(d.ResultToken.empty());
}

TEST_F(ScopeWindow, LastTripAndDormancyAreNeverTickedTogether) {
  {
    IniFile file(ini());
    ASSERT_TRUE(file.writeString("DRGScope", "CDRS06", "Y"));
    ASSERT_TRUE(file.writeString("DRGScope", "CDRS06X", "Y"));
    ASSERT_TRUE(file.writeString("DRGScope", "FDRS06", "2001.01.01"));
  }
  TFormDRGuestScope d(context);
  QCheckBox* recent = d.tickBox(ScopeKey::DRS06);
  QCheckBox* dormant = d.tickBox(ScopeKey::DRS06X);
  EXPECT_FALSE(recent->isChecked());
  // With both ticks stored, the constructor keeps the dormancy one and drops the other.
  EXPECT_TRUE(dormant->isChecked());
  EXPECT_EQ(d.fromField(ScopeKey::DRS06)->Text(), "2024.01.01");  // always this year's start
  recent->setChecked(true);
  EXPECT_FALSE(dormant->isChecked());
  dormant->setChecked(true);
  EXPECT_FALSE(recent->isChecked());
}

}  // namespace
