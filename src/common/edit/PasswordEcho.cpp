// Password fields masked with "*"; see PasswordEcho.h.
#include "common/edit/PasswordEcho.h"

#include <QLineEdit>
#include <QString>

void maskWithAsterisks(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  // The style decides the mask character (a bullet on this desktop); a
  // style sheet is the one per-widget way to choose it.
  edit->setStyleSheet(edit->styleSheet() +
                      QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}
