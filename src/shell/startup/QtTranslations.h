// Qt's own dialogs (files, printing, page set-up) in Korean.
#pragma once

class QCoreApplication;

// Installs Qt's Korean translations from the system's Qt translations
// folder; false when they are not installed (the dialogs stay in English).
bool installQtKoreanTranslations(QCoreApplication& app);
