// Backup window; see xBackDiskette.h.
#include "data/maintenance/xBackDiskette.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/ScreenCentre.h"
#include "data/maintenance/BackupRun.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

// Lets the operator name an archive, packs the data folder into it and shows the backups made so
// far. A click on the OK button gets the name from ChooseArchiveFile, which remembers it in
// SLBACK.INI, and hands it to RunBackup. There the data::BackupRun does the packing under
// runGuarded, with this window passed in as its listener, and a finished archive is added to
// history_, from which the grid is refilled. TableNames must be set before the click, because the
// run is built from it at that moment.
std::string ComputerName() {
  return cp949::leftBytes(cp949::fromQStringLossy(QSysInfo::machineHostName()), 10);
}

namespace {

// The first two characters of the program's file name, upper-cased, which
// start every proposed archive name and the window's promise of it.
QString programPrefix() {
  // A program file abc.exe gives "AB"; a name of one character gives just that one.
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(2).toUpper();
}

std::optional<QString> runSaveDialog(QWidget* owner, const QString& folder, const QString& proposed,
                                     const QString& filter) {
  QFileDialog dialog(owner, QString(), folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "ZIP2", not the old "BZIP": an archive must show in the restore's filter.
  dialog.setDefaultSuffix(QStringLiteral("ZIP2"));
  dialog.selectFile(proposed);
  // An accepted dialog with no file selected counts as cancelled, so front() below is not called
  // on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

TFormBackDiskette::TFormBackDiskette(AppContext& context, data::PasswordCheck checkPassword,
                                     QWidget* parent)
    : MaintenanceDialog(parent),
      context_(context),
      checkPassword_(std::move(checkPassword)),
      history_(context.folders().program / "ZIP2LOG.TMP") {
  setWindowTitle(QStringLiteral("자료 백업 (프로그램 자료를 백업파일로)"));
  centreOnScreen(this);
  // The default lambda lives in a member of the window it captures, so `this` is valid whenever
  // SaveDialog can be called.
  SaveDialog = [this](const QString& folder, const QString& proposed, const QString& filter) {
    return runSaveDialog(this, folder, proposed, filter);
  };
  auto* layout = new QVBoxLayout(this);
  // "%1" stands only in the second sentence and becomes the program prefix there; replace() leaves
  // the other sentences as they are.
  for (const char* line :
       {"1.사용자가 지정한 드라이브 또는 폴더에 백업파일을 저장합니다.",
        "2.고객자료와 관련된 모든 자료를 하나의 백업파일(%1년월일.ZIP2)로 보관합니다.",
        "3.사용상의 실수나 바이러스등으로 인하여 자료가 손상될 경우를 대비해,",
        "  수시로 보관(BackUp)작업을 하는게 좋습니다.",
        "4.본 작업시 모든 창이 닫혀있어야만 하며, 네트워크(LAN) 사용자가 있어서는 안됩니다."})
    layout->addWidget(
        new QLabel(QString::fromUtf8(line).replace(QStringLiteral("%1"), programPrefix()), this));
  // These three widgets come from MaintenanceDialog; here they are only given their place above
  // the history grid.
  layout->addWidget(gOverall);
  layout->addWidget(lbFile);
  layout->addWidget(gFile);
  GridHistory = new QTableWidget(0, 3, this);
  GridHistory->setObjectName(QStringLiteral("GridHistory"));
  GridHistory->setHorizontalHeaderLabels(
      {QStringLiteral("저장일자"), QStringLiteral("사용자정보"), QStringLiteral("저장위치")});
  GridHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridHistory->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(GridHistory);
  auto* buttons = new QHBoxLayout;
  BitBtnOK = new QPushButton(QStringLiteral("작업 진행[F12]"), this);
  BitBtnOK->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  layout->addLayout(buttons);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormBackDiskette::BitBtnOKClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  lbFile->setText(QStringLiteral("초기화 완료..."));
  // With an error code passed in, a log folder that cannot be made throws nothing, and the window
  // still opens.
  std::error_code ec;
  fs::create_directories(context_.dataLogFolder(), ec);
  // Loaded last, because showHistory writes into GridHistory, which has to exist by then.
  history_.load();
  showHistory();
}

// Fills the grid anew from history_: the row count is set to the number of records, and setItem
// deletes the item it replaces, so it can be called again after each backup.
void TFormBackDiskette::showHistory() {
  const auto& rows = history_.rows();
  GridHistory->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = static_cast<int>(i);
    GridHistory->setItem(r, 0, new QTableWidgetItem(cp949::toQString(rows[i].dateTime)));
    GridHistory->setItem(r, 1, new QTableWidgetItem(cp949::toQString(rows[i].userName)));
    GridHistory->setItem(r, 2, new QTableWidgetItem(cp949::toQString(rows[i].dir)));
  }
}

void TFormBackDiskette::functionKey(int key) {
  // Going through click() gives the key the same path as the mouse, and a disabled button ignores
  // it.
  if (key == Qt::Key_F12) BitBtnOK->click();
}

std::optional<QString> TFormBackDiskette::ChooseArchiveFile() {
  IniFile settings(context_.programLogFolder() / "SLBACK.INI");
  // Used when SLBACK.INI has no entry yet, as on a first backup.
  std::string fallback = cp949::fromUtf8Lossy((context_.dataFolder() / "BackUp").string());
  QString last = cp949::toQString(settings.readString("BACKUP", "DIRECTORY", fallback));
  lbFile->setText(last);
  // The proposed name carries the day but no time, so a second backup on the same day is proposed
  // under the same name.
  QString prefix = programPrefix();
  QString proposed =
      prefix + context_.now().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".ZIP2");
  QString filter = QStringLiteral("백업화일(") + prefix + QStringLiteral("년월일.ZIP2) (*.ZIP2)");
  // The value names the archive chosen last (by default "BackUp" in the
  // data folder): the dialog opens in the folder that holds it.
  QString folder = QFileInfo(last).absolutePath();
  std::optional<QString> chosen = SaveDialog(folder, proposed, filter);
  if (!chosen) return std::nullopt;
  // Catches a name that still has no extension, for instance from a replaced SaveDialog: "copy"
  // becomes "copy.ZIP2", while "copy.old" stays as typed.
  if (QFileInfo(*chosen).suffix().isEmpty()) *chosen += QStringLiteral(".ZIP2");
  // Written before the backup starts, so the choice is remembered even when the run is then
  // refused or fails.
  settings.writeString("BACKUP", "DIRECTORY", cp949::fromQStringLossy(*chosen));
  return chosen;
}

bool TFormBackDiskette::RunBackup(const QString& archive) {
  // Tested first: a data folder reached over the network ends here, before a run is built or a
  // password asked.
  if (paths::isNetworkPath(context_.dataFolderText())) {
    ShowInfo(data::serverOnlyNotice(QStringLiteral("백업작업"),
                                    cp949::toQString(context_.dataFolderText())));
    return false;
  }
  data::BackupRun run(context_.dataFolder(), TableNames, *this);
  // A name it may not write is refused before anything is asked.
  if (xb::Status refused = run.checkTarget(fs::path(archive.toStdString())); !refused) {
    ShowError(refused.message());
    return false;
  }
  // Asked only once the target is known to be acceptable; a refusal ends the backup before any
  // packing.
  if (!checkPassword_()) return false;
  xb::Status s;
  // The lambda hands the result out through `s`, which is read right after runGuarded returns.
  runGuarded([&] { s = run.run(fs::path(archive.toStdString())); });
  if (!s) {
    ShowError(s.message() + QStringLiteral("\r\r백업파일을 만들지 못했습니다."));
    return false;
  }
  ShowInfo(archive + QStringLiteral(" 으로") + QStringLiteral("\r") +
           QStringLiteral("화일을 보관(BackUp)하였습니다.") + QStringLiteral("\r\r") +
           QStringLiteral("저장된 화일은 인터넷 이메일, 또는 휴대용 메모리에 보관하세요.") +
           QStringLiteral("\r\r") +
           QStringLiteral("화일목록은 복구작업에서 백업화일열기로 확인할 수 있습니다.") +
           QStringLiteral("\r"));
  QDateTime now = context_.now();
  // The record's user field gets the computer's name, not a person's, and the archive's full name
  // goes in as the place.
  data::BackupRecord record{now.toString(QStringLiteral("yyyy.MM.dd HH:mm")).toStdString(),
                            ComputerName(), cp949::fromQStringLossy(archive)};
  // A history that cannot be saved is reported, but the answer stays true because the archive has
  // been made by then.
  if (xb::Status saved = history_.add(record); !saved) ShowError(saved.message());
  showHistory();
  return true;
}

void TFormBackDiskette::BitBtnOKClick() {
  // Keeps a second click from starting another backup while one is going.
  if (running()) return;
  if (std::optional<QString> archive = ChooseArchiveFile()) {
    lbFile->setText(*archive);
    RunBackup(*archive);
  }
  // Reached after a cancelled save dialog and a refused backup as well, so the dialog's result
  // does not tell the opener whether an archive was made.
  accept();
}
