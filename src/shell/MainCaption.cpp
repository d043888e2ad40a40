// Main window captions; see MainCaption.h.
#include "shell/MainCaption.h"

namespace {

// Composes the window title from the program title and operating date, with the server-mode suffix
// last in both forms. Only the startup form names the processor, and the two differ in the blanks
// before the bracket.
QString withServerMode(QString caption, bool serverMode) {
  if (serverMode) caption += QStringLiteral("  for Client/Server");
  return caption;
}

}  // namespace

QString startupCaption(const QString& title, const std::string& operatingDate,
                       const std::string& cpu, bool serverMode) {
  // Passing both values to one arg() call fills them in a single pass, so a "%2" inside the title
  // is not taken for a placeholder.
  QString caption = QStringLiteral("%1  ( 운행일자: %2 )")
                        .arg(title, QString::fromStdString(operatingDate));
  caption = QStringLiteral("%1 - %2").arg(caption, QString::fromStdString(cpu));
  return withServerMode(caption, serverMode);
}

QString dateCommandCaption(const QString& title, const std::string& operatingDate,
                           bool serverMode) {
  return withServerMode(
      title + QStringLiteral("   ( 운행일자: ") + QString::fromStdString(operatingDate) + " )",
      serverMode);
}
