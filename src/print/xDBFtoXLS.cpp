// The table-to-Excel export window.
#include "print/xDBFtoXLS.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/KeyPreview.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "print/ExcelExport.h"

namespace {

// Lets the operator tick fields of a table and writes the ticked ones to an Excel file. The list
// is filled from the captions and the saved ticks when the window is first shown. Confirming
// counts the records, gathers the ticked columns, asks for a file and writes it with a progress
// bar, and an early stop at any of these steps still closes the window. Closing by either button
// passes through done(), which saves the ticks. List rows, captions and field names are matched by
// position, so their order must agree.
constexpr std::string_view kSection = "FormDBFtoXLS";

// Pads to two digits: index 3 gives ITEM03, index 100 gives ITEM100. The key holds the position
// and not the field's name, so reordering an opener's captions moves saved ticks to other fields.
std::string itemKey(int index) { return QString::asprintf("ITEM%.2d", index).toStdString(); }

// The folder of the last export. Read through IniFile, not the settings
// helper, because a Linux path must keep the case of its letters.
IniFile folderSettings() {
  return IniFile(paths::resolve(paths::programLogFolder(), "SLSTRING.INI"));
}

// Falls back to the program folder until an export has stored a folder.
std::filesystem::path lastFolder() {
  std::string dir = folderSettings().readString("DIR", "PUTDIR", "");
  return dir.empty() ? paths::programFolder() : paths::localPathOf(dir);
}

std::filesystem::path askFile(QWidget* parent, const std::filesystem::path& folder) {
  QFileDialog dialog(parent, QStringLiteral("XLS 파일 저장"),
                     QString::fromStdString(folder.string()));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked in Korean below
  dialog.setNameFilter(QStringLiteral("Excel Files (*.xlsx)"));
  dialog.setDefaultSuffix(QStringLiteral("xlsx"));
  // The empty path tells exportTicked() that the operator cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

TFormDBFtoXLS::TFormDBFtoXLS(QWidget* parent) : QDialog(parent) {
  passKeyReleasesToWindow(this);
  setObjectName(QString::fromLatin1(kSection.data(), kSection.size()));
  setWindowTitle(QStringLiteral("XLS 파일 저장"));
  // Only a default: an opener or a test may assign another function before the export runs.
  ChooseFile = [this](const std::filesystem::path& folder) { return askFile(this, folder); };
  auto* root = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("저장 항목 선택"), this);
  auto* groupLayout = new QVBoxLayout(group);
  CheckListBox1 = new QListWidget(group);
  CheckListBox1->setFlow(QListView::TopToBottom);
  CheckListBox1->setWrapping(true);
  CheckListBox1->setResizeMode(QListView::Adjust);
  groupLayout->addWidget(CheckListBox1);
  root->addWidget(group, 1);
  auto* ticks = new QHBoxLayout();
  SpeedButtonAllSel = new QPushButton(QStringLiteral("전체선택"), this);
  SpeedButtonAllUnSel = new QPushButton(QStringLiteral("전체해제"), this);
  CheckBoxCellType = new QCheckBox(QStringLiteral("전체 셀 타입을 텍스트로 변환"), this);
  ticks->addWidget(SpeedButtonAllSel);
  ticks->addWidget(SpeedButtonAllUnSel);
  ticks->addWidget(CheckBoxCellType);
  root->addLayout(ticks);
  ProgressBar1 = new QProgressBar(this);
  root->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout();
  BitBtnOK = new QPushButton(QStringLiteral("F12 확인"), this);
  BitBtnOK->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("Esc 취소"), this);
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  root->addLayout(buttons);
  connect(SpeedButtonAllSel, &QPushButton::clicked, this, &TFormDBFtoXLS::SpeedButtonAllSelClick);
  connect(SpeedButtonAllUnSel, &QPushButton::clicked, this,
          &TFormDBFtoXLS::SpeedButtonAllUnSelClick);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormDBFtoXLS::BitBtnOKClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  keepFormPosition(this, kSection, 300, 450);
}

std::filesystem::path TFormDBFtoXLS::settingsFile() const {
  return paths::resolve(paths::programLogFolder(), SettingsName + ".INI");
}

void TFormDBFtoXLS::loadTicks() {
  IniFile ini(settingsFile());
  CheckListBox1->clear();
  for (size_t i = 0; i < Captions.size(); ++i) {
    auto* item = new QListWidgetItem(cp949::toQString(Captions[i]), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Anything but "N" counts as ticked, so a field with no saved key starts ticked.
    bool ticked = ini.readString(kSection, itemKey(static_cast<int>(i)), "Y") != "N";
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  loaded_ = true;
}

void TFormDBFtoXLS::saveTicks() {
  // Before loadTicks() the list holds no choices to save, and without a name there is no file of
  // the caller's to put them in.
  if (!loaded_ || SettingsName.empty()) return;
  IniFile ini(settingsFile());
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    bool ticked = CheckListBox1->item(i)->checkState() == Qt::Checked;
    ini.writeString(kSection, itemKey(i), ticked ? "Y" : "N");
  }
}

void TFormDBFtoXLS::showEvent(QShowEvent* event) {
  // Filled only once, so hiding and showing the window again keeps the ticks as the operator left
  // them.
  if (!loaded_) loadTicks();
  QDialog::showEvent(event);
}

void TFormDBFtoXLS::SpeedButtonAllSelClick() {
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TFormDBFtoXLS::SpeedButtonAllUnSelClick() {
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  }
}

// The vectors are cleared only after exportTicked() has read them. accept() then reaches done(),
// where saveTicks() reads the list widget and so does not need them.
void TFormDBFtoXLS::BitBtnOKClick() {
  // Covers a call made without the window ever having been shown.
  if (!loaded_) loadTicks();
  exportTicked();
  FieldNames.clear();
  Captions.clear();
  accept();
}

void TFormDBFtoXLS::exportTicked() {
  if (!Table) return;
  uint32_t count = 0;
  // Counted before anything is asked, so the operator does not pick a file for an export that
  // would be refused.
  xb::Status status = CountExportRecords(*Table, &count);
  if (!status.isOk()) {
    ShowError(status.message());
    return;
  }
  if (count > kExcelRowLimit) {
    ShowInfo(TooManyRecordsMessage(count));
    return;
  }
  std::vector<ExportColumn> columns;
  // The list was built from Captions, so its length is checked against FieldNames too; rows beyond
  // the last field name are left out.
  for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(FieldNames.size()); ++i) {
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) {
      columns.push_back({FieldNames[i], Captions[i]});
    }
  }
  if (columns.empty()) {
    ShowInfo(QStringLiteral("선택한 항목이 없습니다. 확인 요망"));
    return;
  }
  std::filesystem::path file = ChooseFile(lastFolder());
  if (file.empty()) return;
  IniFile settings = folderSettings();
  // Stored before the overwrite question, so the folder is remembered even when the operator then
  // answers no.
  settings.writeString("DIR", "PUTDIR", file.parent_path().string());
  std::error_code ec;
  // With the error code, a failing check does not throw; it counts as no existing file.
  if (std::filesystem::exists(file, ec) &&
      !AskYesNo(QStringLiteral("%1 파일이 존재합니다. 그래도 저장하시겠습니까?")
                    .arg(QString::fromStdString(file.string())))) {
    return;
  }
  // Override cursors stack, so every path from here must reach the restore below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  bool written = WriteExcelFile(
      *Table, columns, file, CheckBoxCellType->isChecked(),
      [this](uint32_t row, uint32_t rows) {
        // Leaves about a tenth of the bar free while rows are written: with 1000 rows the maximum
        // is 1100, so row 1000 still shows as unfinished. Below 10 rows the step is 0.
        uint32_t step = rows / 10;
        ProgressBar1->setMaximum(static_cast<int>(rows + step));
        ProgressBar1->setValue(static_cast<int>(row));
        // The export runs on the window's own thread, so the bar repaints only if events are
        // handled here.
        QCoreApplication::processEvents();
      },
      &error);
  // Fills the part held back above once the writer has returned, whether or not it succeeded.
  ProgressBar1->setValue(ProgressBar1->maximum());
  QApplication::restoreOverrideCursor();
  if (!written) ShowPlain(error);
}

void TFormDBFtoXLS::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOKClick(); }}}, event->key()))
    QDialog::keyReleaseEvent(event);
}

// accept() and reject() both end here, so the ticks are saved on cancel as well as on confirm.
void TFormDBFtoXLS::done(int result) {
  saveTicks();
  QDialog::done(result);
}
