// Qt's own dialogs (files, printing, page set-up) in Korean.
#pragma once

class QCoreApplication;

// Names Korean (South Korea) as the locale of the dates Qt shows by the
// system's locale (the file dialog's date column). REQUIRES: called before
// the application object exists, which reads the locale once. A Korean
// locale the environment already names is kept.
void useKoreanSystemDates();

// Makes Korean (South Korea) Qt's default locale, so that the file dialog's
// kinds and sizes read as the office writes them, and installs Qt's Korean
// translations from the system's Qt translations folder, with the few
// captions they leave in English ("Folder"); false when the translations
// are not installed (the locale is Korean all the same, the dialogs'
// captions stay in English).
bool installQtKoreanTranslations(QCoreApplication& app);
