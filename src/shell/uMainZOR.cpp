// The main window's life: creation, first showing, first activation, first
// painting and closing; see uMainZOR.h. TFormMain is one class in two files:
// its menu, toolbar and their commands live in uMainZORMenu.cpp.
#include "shell/uMainZOR.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "dispatch/callerid/CallerIdLink.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "shell/startup/CpuDescription.h"
#include "shell/server/DatabaseServer.h"
#include "shell/MainCaption.h"
#include "shell/WindowRegistry.h"
#include "shell/passwords/xPassOk.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStripHeight = 101;  // menu and toolbar only

// LOGO.JPG of the data folder, else MAIN.JPG; empty when neither exists.
fs::path backgroundPicture(const fs::path& folder) {
  std::error_code ec;
  for (const char* name : {"LOGO.JPG", "MAIN.JPG"}) {
    fs::path p = paths::resolve(folder, name);
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

}  // namespace

TFormMain::TFormMain(MainWindowContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(std::move(context)),
      app_(*context_.app),
      finishedRestore_(app_.dataFolder()) {
  if (!context_.server) {
    ownConnector_ = std::make_unique<TableServerConnector>(app_);
    context_.server = ownConnector_.get();
  }
  FormCreate();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { tellFinishedRestore(); });
}

TFormMain::~TFormMain() = default;

const PcRole& TFormMain::role() const { return app_.role(); }

void TFormMain::FormCreate() {
  setStatusTip(QStringLiteral("원하시는 작업을 선택하세요."));
  // Every other window, the caller-ID log among them, stands above this one.
  markBaseWindow(this);
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                  : QRect(0, 0, 1024, 768);
  move(0, 0);
  if (screen.height() < 768) {
    ShowInfo(
        QStringLiteral("이 프로그램은 화면 1024 x 768\"로 제작되어있습니다.\r\r"
                       "사용하는  컴퓨터의 화면크기를 재조정하시면 정상적\r\r"
                       "으로 사용할 수 있습니다"));
  }
  app_.setOperatingDate(operatingDateAtStart(app_.now()));

  Image1 = new QLabel(this);
  Image1->setAlignment(Qt::AlignCenter);
  setCentralWidget(Image1);
  buildMenu();
  buildToolBar();

  QPixmap picture;
  fs::path file = backgroundPicture(app_.dataFolder());
  if (!file.empty()) picture.load(QString::fromStdString(file.string()), "JPG");
  if (!picture.isNull()) {
    Image1->setPixmap(picture);
    resize(screen.width(), screen.height());
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    resize(screen.width(), kStripHeight);
  }

  if (role().listensForRelay() && context_.callerId) context_.callerId->startRelayListener();
  app_.setRelayEnabled(role().relaysCalls());
  if (role().packsTablesAtStart && context_.purgeTable) context_.purgeTable("DRD", "", "", false);
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) FormShow();
}

void TFormMain::FormShow() {
  shown_ = true;
  app_.setProgramTitle(QStringLiteral("콜택시/콜밴 고객관리 - Pentavo"));
  // Not Qt's application display name: the desktop would append it to every
  // caption, and the captions already say what they must.
  setApplicationTitle(app_.programTitle());
  app_.setServerMode(
      ConnectDatabaseServer(app_.dataFolderText(), app_.dataLogFolder(), *context_.server));
  setWindowTitle(startupCaption(app_.programTitle(), app_.operatingDate(), GetCpuDescription(),
                                app_.serverMode()));

  if (!context_.callerId || context_.callerId->enabledPortCount() == 0) {
    app_.setRelayEnabled(false);
    return;
  }
  // The clean-up packs the log, which needs it to itself: once a port is
  // open the log stays open, and earlier days would pile up.
  if (role().packsTablesAtStart && context_.purgeTable)
    context_.purgeTable("CIDLOG", "DATE", app_.operatingDate(), true);
  context_.callerId->openConfiguredPorts(role().networkClient);
  if (app_.relayEnabled()) app_.setRelayEnabled(context_.callerId->startRelay());
}

bool TFormMain::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(event);
}

void TFormMain::FormActivate() {
  StartupChecked = true;
  tellFinishedRestore();
}

void TFormMain::tellFinishedRestore() {
  // Told after the activation, not inside it: the box takes the focus.
  if (QString notice = finishedRestore_.takeNotice(); !notice.isEmpty())
    QTimer::singleShot(0, this, [notice] { ShowInfo(notice); });
}

void TFormMain::SettleStartDate() {
  if (startDateSettled_) return;
  startDateSettled_ = true;
  if (auto yesterday = operatingDateAfterStart(app_.now())) app_.setOperatingDate(*yesterday);
}

void TFormMain::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // A modal prompt cannot run inside a paint event: the login follows it.
  if (!StartupPasswordDone && !loginQueued_) {
    loginQueued_ = true;
    QTimer::singleShot(0, this, [this] { StartupLogin(); });
  }
}

bool TFormMain::StartupLogin() {
  if (StartupPasswordDone) return true;
  if (!CheckPassword(app_.dataLogFolder(), true, false)) {
    endProgram();
    return false;
  }
  StartupPasswordDone = true;
  StartupChecked = true;
  return true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (context_.callerId) context_.callerId->shutdown();
  if (app_.serverMode()) context_.server->disconnect();
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  if (context_.endProgram)
    context_.endProgram();
  else
    QApplication::quit();
}

void TFormMain::endProgram() { close(); }

void TFormMain::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 && (event->modifiers() & Qt::AltModifier) && context_.callerId) {
    context_.callerId->testCall();
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}
