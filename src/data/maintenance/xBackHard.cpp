// Restore window; see xBackHard.h.
#include "data/maintenance/xBackHard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/ScreenCentre.h"
#include "data/maintenance/RestoreRun.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

// Shows what a backup archive holds and puts it back into the data folder. The file button leads
// through OpenDialog to ListArchive, which fills the tree, keeps the path in archive_ and enables
// the restore button; an archive that cannot be read disables it again. BitBtnOKClick works on
// archive_, so a successful listing has to come first. It turns away a network folder or a failed
// password check, lets data::RestoreRun do the work under runGuarded, and closes the window with a
// result that says whether files were restored.
QString fileLabelPrefix() { return QStringLiteral("현재 화일명: "); }

// Sorts the size columns by number, the others as text.
class ArchiveRow : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // As text "1000" would come before "999"; for columns 2 and 4 the raw numbers under Qt::UserRole
  // are compared instead, which puts 999 first.
  bool operator<(const QTreeWidgetItem& other) const override {
    // A row that is in no tree has no sort column to ask for, so it is compared by file name.
    int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == 2 || column == 4)
      return data(column, Qt::UserRole).toULongLong() <
             other.data(column, Qt::UserRole).toULongLong();
    return text(column) < other.text(column);
  }
};

}  // namespace

TFormBackHard::TFormBackHard(AppContext& context, std::vector<std::string> tableNames,
                             data::PasswordCheck checkPassword, QWidget* parent)
    : MaintenanceDialog(parent),
      context_(context),
      tableNames_(std::move(tableNames)),
      checkPassword_(std::move(checkPassword)) {
  setWindowTitle(QStringLiteral("자료 복구 (보관된 백업파일을 프로그램 자료로 복원)"));
  centreOnScreen(this);
  OpenDialog = [this](const QString& folder, const QString& filter) -> std::optional<QString> {
    QString file = QFileDialog::getOpenFileName(this, QString(), folder, filter);
    // getOpenFileName answers a cancel with an empty string; it becomes "nothing" here, so the
    // caller has one case to test.
    if (file.isEmpty()) return std::nullopt;
    return file;
  };
  auto* layout = new QVBoxLayout(this);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setHeaderLabels({QStringLiteral("파일명"), QStringLiteral("변경일자"),
                             QStringLiteral("파일크기"), QStringLiteral("압축률"),
                             QStringLiteral("압축크기"), QStringLiteral("경로")});
  layout->addWidget(ListView);
  for (const char* line :
       {" 1.지정한 자료 백업파일(*.Zip, *.Zip2)로 보관된 모든 자료를 복원합니다.",
        " 2.자료복구시 손실된 자료뿐 아니라, 백업된 모든 자료가 복구됩니다.",
        " 3.네트워크버전 사용자는 서버(Server)에서만 복구 작업이 가능합니다.",
        " 4.본 작업시 모든 창이 닫혀있어야만 하며, 네트워크(LAN) 사용자가 있어서는 안됩니다.",
        " 5.복구작업이 정상적으로 완료되면 시스템점검을 반드시 실행하십시요."})
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));
  layout->addWidget(gOverall);
  layout->addWidget(lbFile);
  layout->addWidget(gFile);
  BitBtnFile = new QPushButton(QStringLiteral("백업화일 열기[F5]"), this);
  BitBtnOK = new QPushButton(QStringLiteral("복구하기[F12]"), this);
  BitBtnCancel = new QPushButton(QStringLiteral("작업완료[Esc]"), this);
  addButtonRow(layout, {BitBtnFile, BitBtnOK, BitBtnCancel});
  connect(BitBtnFile, &QPushButton::clicked, this, &TFormBackHard::BitBtnFileClick);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormBackHard::BitBtnOKClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The window starts with the restore button off, since no archive has been listed yet.
  ResetFileLabel();
}

// archive_ keeps its old value here; it is the disabled button that stops a restore from using it.
void TFormBackHard::ResetFileLabel() {
  lbFile->setText(fileLabelPrefix());
  BitBtnOK->setEnabled(false);
}

// Reads archive_ for the label, so the path must be stored before this is called.
void TFormBackHard::EnableRestore() {
  lbFile->setText(fileLabelPrefix() + archive_);
  gOverall->setValue(0);
  gFile->setValue(0);
  BitBtnOK->setEnabled(true);
}

bool TFormBackHard::ListArchive(const QString& archive) {
  // Cleared before the archive is opened, so a failed open leaves an empty list and not the rows
  // of the archive before.
  ListView->clear();
  ziparc::ZipReader reader;
  if (xb::Status s = reader.open(fs::path(archive.toStdString())); !s) {
    ResetFileLabel();
    ShowError(s.message());
    return false;
  }
  // With sorting on, a row could move while its texts are still being set, and be compared before
  // its sizes are stored.
  ListView->setSortingEnabled(false);
  for (const ziparc::Member& m : reader.members()) {
    // Folder entries get no row; the last column already shows the folder of each file.
    if (m.isFolder) continue;
    // "SUB/A.DBF" is split into the name "A.DBF" and the path "SUB/"; a member without a slash
    // keeps its whole name and gets an empty path.
    size_t slash = m.name.rfind('/');
    auto* row = new ArchiveRow(ListView);
    row->setText(
        0, QString::fromStdString(slash == std::string::npos ? m.name : m.name.substr(slash + 1)));
    // The member's time is taken as seconds since the epoch and shown in local time.
    row->setText(1, QDateTime::fromSecsSinceEpoch(m.modified)
                        .toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    row->setText(2, QString::number(m.size));
    // The number behind the text, read by ArchiveRow when the list is sorted by this column.
    row->setData(2, Qt::UserRole, QVariant::fromValue<qulonglong>(m.size));
    row->setText(3, QString::number(m.ratio(), 'f', 2) + QStringLiteral(" %"));
    row->setText(4, QString::number(m.packedSize));
    row->setData(4, Qt::UserRole, QVariant::fromValue<qulonglong>(m.packedSize));
    row->setText(5, QString::fromStdString(
                        slash == std::string::npos ? std::string() : m.name.substr(0, slash + 1)));
  }
  ListView->setSortingEnabled(true);
  ListView->sortByColumn(0, Qt::AscendingOrder);
  // Every column as wide as its widest text, none cut short.
  for (int column = 0; column < ListView->columnCount(); ++column)
    ListView->resizeColumnToContents(column);
  // Stored only now that the archive has been read, and before EnableRestore puts it in the label.
  archive_ = archive;
  EnableRestore();
  return true;
}

void TFormBackHard::BitBtnFileClick() {
  if (running()) return;
  QString prefix = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(2);
  // The endings are listed in several spellings because on some platforms the pattern match
  // depends on upper and lower case.
  QString filter = QStringLiteral("복구파일(") + prefix +
                   QStringLiteral("년월일) (*.Zip *.ZIP2 *.zip *.zip2 *.ZIP *.Zip2)");
  std::optional<QString> chosen =
      OpenDialog(QString::fromStdString(context_.dataFolder().string()), filter);
  // A cancelled dialog leaves the current list and the restore button as they were.
  if (chosen) ListArchive(*chosen);
}

void TFormBackHard::functionKey(int key) {
  if (key == Qt::Key_F5) BitBtnFile->click();
  if (key == Qt::Key_F12 && BitBtnOK->isEnabled()) BitBtnOK->click();
}

void TFormBackHard::BitBtnOKClick() {
  // Covers direct calls as well as clicks: nothing starts during a run or before an archive has
  // been listed.
  if (running() || !BitBtnOK->isEnabled()) return;
  auto close = [this](bool restored) { done(restored ? QDialog::Accepted : QDialog::Rejected); };
  if (paths::isNetworkPath(context_.dataFolderText())) {
    ShowInfo(data::serverOnlyNotice(QStringLiteral("복구작업"),
                                    cp949::toQString(context_.dataFolderText())));
    return close(false);
  }
  if (!checkPassword_()) return close(false);
  data::RestoreRun run(context_.dataFolder(), tableNames_, *this);
  xb::Status s;
  // Switched off before the run, so the same archive cannot be started a second time from this
  // window.
  BitBtnOK->setEnabled(false);
  runGuarded([&] { s = run.run(fs::path(archive_.toStdString())); });
  if (!s) {
    ShowError(s.message());
    return close(false);
  }
  // The window keeps its own list, because `run` ends with this method while RestoredTables is
  // read after the window has closed.
  restored_ = run.restoredTables();
  QString count = QString::number(run.restoredCount());
  lbFile->setText(fileLabelPrefix() + archive_ + QStringLiteral("  화일복구 갯수:  ") + count +
                  QStringLiteral("개"));
  ShowInfo(archive_ + QStringLiteral("으로부터 ") + QStringLiteral("\r") + count +
           QStringLiteral("개의 화일을 복구하였습니다.") + QStringLiteral("\r"));
  ListView->setFocus();
  // A run that succeeds but restores no file still closes with the rejected result.
  close(run.restoredCount() > 0);
}
