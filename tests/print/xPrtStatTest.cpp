// The progress window: status line and cancel.
#include <gtest/gtest.h>

#include <QTest>

#include "print/xPrtStat.h"

namespace {

// Sends a progress window the release of F12, not its press, and checks that this one event sets
// Cancelled, replaces the status text and hides the window.
TEST(TFormPrtStatTest, F12CancelsAndHides) {
  TFormPrtStat stat(QStringLiteral("일일 보고서"));
  stat.show();
  EXPECT_EQ(stat.status(), QStringLiteral("현재 인쇄중인 페이지 : 1"));
  stat.SetStatus(QStringLiteral("현재 인쇄중인 페이지 : 4"));
  EXPECT_EQ(stat.status(), QStringLiteral("현재 인쇄중인 페이지 : 4"));
  EXPECT_FALSE(stat.Cancelled);
  QTest::keyRelease(&stat, Qt::Key_F12);
  EXPECT_TRUE(stat.Cancelled);
  EXPECT_EQ(stat.status(), QStringLiteral("인쇄가 취소되었습니다."));
  EXPECT_FALSE(stat.isVisible());
}

}  // namespace
