// Qt's own buttons speak Korean once the translations are installed, and its
// file dialog shows kinds and dates the Korean way.
#include "shell/startup/QtTranslations.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

TEST(QtTranslations, QtsOwnButtonsAreKorean) {
  ASSERT_TRUE(installQtKoreanTranslations(*QCoreApplication::instance()))
      << "qt6-translations-l10n is not installed";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
}

TEST(QtTranslations, TheFileDialogsKindsAndDatesAreKorean) {
  installQtKoreanTranslations(*QCoreApplication::instance());
  EXPECT_EQ(QLocale().language(), QLocale::Korean);
  EXPECT_EQ(QLocale().territory(), QLocale::SouthKorea);
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("폴더"));
  // The dialog's dates follow the system locale the program names before
  // its application object reads it.
  const QByteArray allBefore = qgetenv("LC_ALL");
  const QByteArray timeBefore = qgetenv("LC_TIME");
  for (const char* all : {"", "C.UTF-8", "en_US.UTF-8"}) {
    qputenv("LC_ALL", all);
    useKoreanSystemDates();
    EXPECT_TRUE(qgetenv("LC_ALL").isEmpty()) << all;
    EXPECT_EQ(qgetenv("LC_TIME"), "ko_KR.UTF-8") << all;
  }
  qputenv("LC_ALL", "ko_KR.UTF-8");
  useKoreanSystemDates();
  EXPECT_EQ(qgetenv("LC_ALL"), "ko_KR.UTF-8");
  qputenv("LC_ALL", allBefore);
  qputenv("LC_TIME", timeBefore);
}
