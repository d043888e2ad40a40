// The progress dialog's cancel, by button or F12, only while enabled.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dispatch/desk/uDRStat.h"

TEST(uDRStatTest, F12CancelsOnlyWhileTheButtonIsEnabled) {
  TFormDRStat stat;
  stat.show();
  stat.BitBtnCancel->setEnabled(false);
  QTest::keyClick(&stat, Qt::Key_F12);
  EXPECT_FALSE(stat.Cancelled);
  EXPECT_TRUE(stat.isVisible());
  stat.BitBtnCancel->setEnabled(true);
  QTest::keyClick(&stat, Qt::Key_F12);
  EXPECT_TRUE(stat.Cancelled);
  EXPECT_FALSE(stat.isVisible());
}
