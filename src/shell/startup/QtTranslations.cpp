// Qt's Korean translations and locale; see QtTranslations.h.
#include "shell/startup/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace {

// Captions of Qt's file dialog its Korean translations do not carry.
class KoreanCaptionGaps : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No translation file is loaded into this object, so the base class would call it empty, and
  // installTranslator answers false for an empty translator.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    // A null string means "not translated here" and lets Qt ask the next translator.
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (std::strcmp(source, "Folder") == 0) return QStringLiteral("폴더");
    if (std::strcmp(source, "Drive") == 0) return QStringLiteral("드라이브");
    return {};
  }
};

}  // namespace

void useKoreanSystemDates() {
  if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("ko"))) return;
  qputenv("LC_ALL", QByteArray());  // would override the dates' locale
  qputenv("LC_TIME", QByteArrayLiteral("ko_KR.UTF-8"));
}

bool installQtKoreanTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
  // Qt searches the translator installed last first, so qtbase_ko is asked before this one, which
  // answers just what that leaves open. It belongs to the application and stays installed when the
  // load below fails.
  QCoreApplication::installTranslator(new KoreanCaptionGaps(&app));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ko"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}
