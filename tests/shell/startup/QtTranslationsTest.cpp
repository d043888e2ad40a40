// Qt's own buttons speak Korean once the translations are installed.
#include "shell/startup/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(QtTranslations, QtsOwnButtonsAreKorean) {
  ASSERT_TRUE(installQtKoreanTranslations(*QCoreApplication::instance()))
      << "qt6-translations-l10n is not installed";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
}
