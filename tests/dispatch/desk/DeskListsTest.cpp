// The desk's list filters pick the reception states, and the count labels.
#include "ReceptionFixture.h"
#include "dispatch/desk/DeskLists.h"

using DeskListsTest = ReceptionFixture;

// Three receptions on one date, one waiting, one with a driver in DRD10 and one with "Y" in DRD20,
// are counted through the filter of each list. Each case sets its filter on the same table in
// place of the last, and keyCount() then gives the rows left. The second test needs no tables and
// checks the texts built from a list, a name and the counts.
TEST_F(DeskListsTest, EachListShowsItsState) {
  addRow(t.drd, {{"DRD04", std::string(kDate)}});                               // waiting
  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD10", cp("박기사")}});      // driving
  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD20", std::string("Y")}});  // cancelled
  ReceptionSettings s;
  const struct {
    DeskList list;
    bool withCancels;
    uint32_t count;
  } cases[] = {{DeskList::Waiting, false, 1},
               {DeskList::Driving, false, 1},
               {DeskList::Cancelled, false, 1},
               {DeskList::All, false, 2},
               {DeskList::All, true, 3}};
  for (const auto& c : cases) {
    s.allListShowsCancels = c.withCancels;
    XB_ASSERT_OK(t.drd.setFilter(deskListFilter(c.list, s)));
    EXPECT_EQ(t.drd.keyCount(), c.count) << static_cast<int>(c.list);
  }
}

TEST(DeskListsTextTest, CaptionsAndCountLabels) {
  // With an empty second argument the caption ends at the list's name, with no trailing dash.
  EXPECT_EQ(deskListCaption(DeskList::Cancelled, {}),
            QString::fromUtf8("운행일보 접수처리 - 취소자료"));
  EXPECT_EQ(deskListCaption(DeskList::All, QString::fromUtf8("행복콜")),
            QString::fromUtf8("운행일보 접수처리 - 전체자료 - 행복콜"));
  ReceptionSettings s;
  DeskCountTexts t = deskCountTexts({3, 2, 1}, s);
  EXPECT_EQ(t.waiting, QString::fromUtf8("대기 3"));
  // The total adds all three counts, 3 + 2 + 1 = 6, cancelled ones included.
  EXPECT_EQ(t.total, QString::fromUtf8("전체 6"));
  // Hiding replaces the number with a dash and keeps the label's word.
  s.hideCounts = true;
  t = deskCountTexts({3, 2, 1}, s);
  EXPECT_EQ(t.driving, QString::fromUtf8("운행 -"));
  EXPECT_EQ(t.total, QString::fromUtf8("전체 -"));
}
