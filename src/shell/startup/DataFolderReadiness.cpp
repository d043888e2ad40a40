// The data folder checked, and made on a first start; see DataFolderReadiness.h.
#include "shell/startup/DataFolderReadiness.h"

#include "data/tables/DefaultDataFolder.h"
#include "data/serving/LinkSettings.h"
#include "data/tables/ShippedTemplates.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// The table every data folder has from its first preparation on.
constexpr const char* kMarkerTable = "DRD.DBF";

QString shown(const fs::path& path) { return QString::fromStdString(path.string()); }

QString howToPrepare(const fs::path& folder) {
  return QStringLiteral(
             "\n\n새 자료 폴더는 pelmor-mkdata \"%1\" 로 준비하거나, 준비된 자료 폴더를 "
             "환경변수 PELMOR_HOME 에 지정하여 시작하십시오.")
      .arg(shown(folder));
}

// The settings files holding the passwords (the data folder's, and the
// program folder's when it is another) made readable by their owner alone;
// the lines telling what was mended.
QString keepPasswordsPrivate() {
  QString told = data::keepLinkSettingsPrivate(paths::dataLogFolder());
  if (paths::programLogFolder() != paths::dataLogFolder()) {
    const QString program = data::keepLinkSettingsPrivate(paths::programLogFolder());
    if (!program.isEmpty()) told += (told.isEmpty() ? QString() : QStringLiteral("\n")) + program;
  }
  return told;
}

}  // namespace

DataFolderReadiness prepareDataFolder(const fs::path& shippedTemplates) {
  const fs::path folder = paths::dataFolder();
  std::error_code ec;
  if (fs::exists(paths::resolve(folder, kMarkerTable), ec)) return {true, keepPasswordsPrivate()};
  if (const std::string named = paths::serverNameSetting(); !named.empty())
    return {false, QStringLiteral("자료 폴더에 자료 파일(%1)이 없습니다.\n\n찾은 곳: %2\n"
                                  "(%3 의 [SERVER] ServerName: %4)\n\n네트워크 폴더가 "
                                  "연결되어 있는지 확인하거나 ServerName 을 고치십시오.")
                           .arg(QString::fromLatin1(kMarkerTable), shown(folder),
                                shown(paths::programLogFolder() / "SLUSER.INI"),
                                cp949::toQString(named)) +
                       howToPrepare(folder)};
  xb::Status made = data::makeDefaultDataFolder(folder);
  if (made && fs::is_directory(shippedTemplates, ec))
    made = data::installShippedTemplates(shippedTemplates, folder);
  if (!made)
    return {false, QStringLiteral("자료 폴더를 준비하지 못했습니다: %1\n%2")
                           .arg(shown(folder), made.message()) +
                       howToPrepare(folder)};
  QString notice = QStringLiteral("새 자료 폴더를 준비했습니다: %1").arg(shown(folder));
  if (const QString mended = keepPasswordsPrivate(); !mended.isEmpty()) notice += "\n" + mended;
  return {true, notice};
}
