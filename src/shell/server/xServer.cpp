// Server-folder window; see xServer.h.
//
// The folder is stored only after it proved to hold POSTCODE.DBF: storing a
// wrong folder first would send every later start, on this PC, to a folder
// without tables.
#include "shell/server/xServer.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/ScreenCentre.h"
#include "common/edit/xEdit.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "shell/server/ServerFolder.h"
#include "shell/passwords/xSuperPass.h"

// The window loads the stored folder and switches into its controls, lets the operator type, fill
// in or browse for a folder, and stores everything on OK. The fill and browse buttons only change
// the text field; the access code, the table check and the write all belong to the OK handler,
// which leaves the window open when one of them fails. Each change of the folder text while the
// window is visible, and each showing, may widen the window.
TFormServer::TFormServer(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("데이타베이스 서버등록"));
  setWindowFlags(Qt::Tool);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("경로명"), this));
  xEditServerName = new TxEdit(this);
  xEditServerName->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  row->addWidget(xEditServerName);
  layout->addLayout(row);
  for (const char* help : {
           "데이타베이스가 위치한 서버명과 경로를 지정하십시오. (\\\\컴퓨터이름\\드라이브명\\폴더명)",
           "단일 사용자 버젼이나 네트워크 서버버젼 프로그램에서는 [자동으로 가져오기]를 누르거나",
           "공백으로 지정시 프로그램이 설치된 폴더가 자동으로 설정됩니다.",
           "네트워크 버젼의 경우 클라이언트(사용자) 컴퓨터의 프로그램에서는 [서버검색]을 눌러서",
           "컴퓨터의 네트워크 환경에서 서버컴퓨터를 검색하여 해당 공유폴더를 선택합니다.",
           "직접 경로명을 입력시 \\\\컴퓨터이름\\드라이브명\\폴더명 으로 입력합니다."})
    layout->addWidget(new QLabel(QString::fromUtf8(help), this));
  CheckBoxHomePage = new QCheckBox(
      QStringLiteral("홈페이지와 연동합니다. ( 일반사용자는 선택하지 마십시오 )"), this);
  CheckBoxAutoSave = new QCheckBox(
      QStringLiteral("자동저장(AutoSave)기능을 사용합니다. ( 메모리 -> 하드디스크 )"), this);
  layout->addWidget(CheckBoxHomePage);
  layout->addWidget(CheckBoxAutoSave);
  BitBtnAuto = new QPushButton(QStringLiteral("자동으로 가져오기"), this);
  BitBtnScan = new QPushButton(QStringLiteral("서버검색"), this);
  BitBtnOK = new QPushButton(QStringLiteral("확인"), this);
  BitBtnCancel = new QPushButton(QStringLiteral("취소"), this);
  addButtonRow(layout, {BitBtnAuto, BitBtnScan, BitBtnOK, BitBtnCancel});

  ServerFolderSettings s = loadServerFolderSettings();
  xEditServerName->SetText(s.serverName);
  // Connected after the stored folder is set. Until the window is visible its final geometry is
  // not known, so showEvent does the first widening.
  connect(xEditServerName, &QLineEdit::textChanged, this, [this] {
    if (isVisible()) widenForFolder();
  });
  CheckBoxHomePage->setChecked(s.homePage);
  CheckBoxAutoSave->setChecked(s.autoSave);

  connectClicks<TFormServer>(this, {{BitBtnOK, &TFormServer::BitBtnOKClick},
                                    {BitBtnCancel, &QDialog::reject},
                                    {BitBtnAuto, &TFormServer::BitBtnAutoClick},
                                    {BitBtnScan, &TFormServer::BitBtnScanClick}});
}

void TFormServer::BitBtnOKClick() {
  // The code is asked on every OK with the box ticked, even if the link was already stored as on.
  // Cancelling returns to this window with nothing saved.
  if (CheckBoxHomePage->isChecked()) {
    TFormSuperPass access(this);
    if (access.exec() != QDialog::Accepted) return;
  }
  ServerFolderSettings s;
  s.serverName = xEditServerName->Text();
  // For a text of only spaces, find_first_not_of gives npos and the whole text is erased. The next
  // line then gets npos + 1, which is 0, and erases nothing from the empty string. "  D:/data "
  // becomes "D:/data".
  s.serverName.erase(0, s.serverName.find_first_not_of(' '));
  s.serverName.erase(s.serverName.find_last_not_of(' ') + 1);
  s.homePage = CheckBoxHomePage->isChecked();
  s.autoSave = CheckBoxAutoSave->isChecked();
  if (!holdsSystemTables(s.serverName)) {
    // An empty name was checked as the program folder, so the message shows that folder rather
    // than empty brackets.
    QString folder = s.serverName.empty() ? cp949::toQString(programFolderText())
                                          : cp949::toQString(s.serverName);
    ShowInfo(QStringLiteral("현재 지정된 서버명 [ ") + folder + QStringLiteral(" ]이") +
             QStringLiteral("\r\r잘못되었거나 데이타베이스화일에 문제가 있습니다.") +
             QStringLiteral("\r\r설정값을 변경하셔야 합니다."));
    return;
  }
  if (!saveServerFolderSettings(s)) {
    ShowError(QStringLiteral("설정 파일(LOG\\SLUSER.INI)에 저장할 수 없습니다. 확인요망."));
    return;
  }
  accept();
}

void TFormServer::BitBtnAutoClick() {
  xEditServerName->SetText(programFolderText());
}

void TFormServer::BitBtnScanClick() {
  // The browse dialog starts in the folder now typed, with POSTCODE.DBF proposed as the file.
  QString start = QString::fromStdString(paths::localPathOf(xEditServerName->Text()).string());
  QString file = QFileDialog::getOpenFileName(
      this, QString(), start + QStringLiteral("/POSTCODE.DBF"),
      QStringLiteral("데이타베이스화일 (*.dbf *.DBF);;모든화일 (*)"));
  // A cancelled dialog returns an empty name; the typed folder is kept.
  if (file.isEmpty()) return;
  // Only the folder of the chosen file counts. Any file may be picked, because OK looks for
  // POSTCODE.DBF itself.
  xEditServerName->setText(QFileInfo(file).absolutePath() + QStringLiteral("/"));
}

void TFormServer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  widenForFolder();
}

void TFormServer::widenForFolder() {
  const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shownOn) return;
  const QMargins margins = xEditServerName->textMargins();
  const int shows = xEditServerName->contentsRect().width() - margins.left() - margins.right() - 8;
  // Positive when the text is wider than the room inside the field, in pixels.
  const int missing = xEditServerName->fontMetrics().horizontalAdvance(xEditServerName->text()) - shows;
  const int spare = shownOn->availableGeometry().width() - frameGeometry().width();
  // The window only grows, and no further than the screen's free width: with 120 pixels missing
  // and 80 spare it gains 80. A shorter text later does not shrink it.
  if (missing > 0 && spare > 0) resize(width() + std::min(missing, spare), height());
}

void TFormServer::keyPressEvent(QKeyEvent* event) {
  // F12 goes through the button, so it runs the same checks as a click.
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOK->click(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
