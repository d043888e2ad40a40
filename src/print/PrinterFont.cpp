// Mapping saved font names to fonts installed on this platform.
#include "print/PrinterFont.h"

#include "platform/CodePage.h"

QFont PrinterFont(const std::string& fontName, int pointSize) {
  QString name = cp949::toQString(fontName).trimmed();
  if (name.isEmpty() || name == QStringLiteral("굴림체")) name = kFixedPitchFamily;
  QFont font(name);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::Monospace);
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}
