// The customer search popup: one customer, several in the grid, new, cancel.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ReceptionFixture.h"
#include "dispatch/desk/uDRScanDRM.h"

namespace {

// Drives the customer search popup with real key events over the fixture's table and checks the
// result fields it leaves behind. Each test types a text plus Enter, then picks, adds or cancels
// with further keys. Rows 2 and 3 share the number 5678, so one search text yields two matches,
// while the name in row 1 yields one.
class uDRScanDRMTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();  // row 1: 김철수
    for (const char* name : {"이민호", "박영수"})
      addRow(t.drm, {{"SLM01", cp(name)}, {"SLM12N", std::string("5678")}});
  }
  // Shows the popup and types `text` + Enter into its search edit.
  void search(TFormDRScanDRM& popup, const QString& text) {
    popup.show();
    popup.searchEdit()->setText(text);
    QTest::keyClick(popup.searchEdit(), Qt::Key_Return);
  }
};

TEST_F(uDRScanDRMTest, OneCustomerIsChosenWithEnter) {
  TFormDRScanDRM popup(t.drm);
  search(popup, QStringLiteral("김철수"));
  EXPECT_TRUE(popup.isVisible());  // the search's Enter does not choose
  EXPECT_TRUE(popup.selectButton()->isEnabled());
  EXPECT_FALSE(popup.searchEdit()->isEnabled());
  EXPECT_FALSE(popup.grid()->isVisible());
  // This second Enter goes to the popup itself, since the search edit is disabled once a match is
  // found.
  QTest::keyClick(&popup, Qt::Key_Return);
  EXPECT_EQ(popup.ResultCode, QStringLiteral("FOUND"));
  EXPECT_EQ(popup.FoundRecNo, 1u);
  // The popup works on the caller's table, so its search filter must be gone once it ends.
  EXPECT_TRUE(t.drm.filter().empty());
}

TEST_F(uDRScanDRMTest, SeveralAreChosenInTheGrid) {
  TFormDRScanDRM popup(t.drm);
  search(popup, QStringLiteral("5678"));
  EXPECT_EQ(popup.line2()->text(), QStringLiteral("해당자료가 2개 존재합니다."));
  EXPECT_FALSE(popup.selectButton()->isEnabled());
  ASSERT_TRUE(popup.grid()->isVisible());
  QTest::keyClick(popup.grid(), Qt::Key_Down);
  QTest::keyClick(popup.grid(), Qt::Key_Return);
  EXPECT_EQ(popup.ResultCode, QStringLiteral("FOUND"));
  // The matches are records 2 and 3; Down moves from the first to the second, giving record 3, not
  // grid position 2.
  EXPECT_EQ(popup.FoundRecNo, 3u);
}

TEST_F(uDRScanDRMTest, NothingFoundReopensTheSearchAndF2TakesTheTextAsNew) {
  TFormDRScanDRM popup(t.drm);
  search(popup, QStringLiteral(" 010-9999-0000 "));
  EXPECT_EQ(popup.line2()->text(), QStringLiteral("해당자료가 없습니다."));
  EXPECT_TRUE(popup.searchEdit()->isEnabled());
  QTest::keyClick(&popup, Qt::Key_F2);
  EXPECT_EQ(popup.ResultCode, QStringLiteral("NEW"));
  // The blanks typed around the number are trimmed.
  EXPECT_EQ(popup.EnteredText, QStringLiteral("010-9999-0000"));
}

TEST_F(uDRScanDRMTest, EscCancelsAndTheFrameLeavesNoCode) {
  TFormDRScanDRM escaped(t.drm);
  search(escaped, QStringLiteral("5678"));
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_EQ(escaped.ResultCode, QStringLiteral("CANCEL"));
  EXPECT_TRUE(t.drm.filter().empty());
  TFormDRScanDRM closed(t.drm);
  closed.show();
  closed.close();
  // Closing by the window frame leaves the code empty, which a caller can tell from Esc's CANCEL.
  EXPECT_TRUE(closed.ResultCode.isEmpty());
}

}  // namespace
