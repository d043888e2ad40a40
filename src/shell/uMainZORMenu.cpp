// The main window's menu, toolbar and the commands behind them; see
// uMainZOR.h. TFormMain is one class in two files: its life (creation,
// showing, closing) lives in uMainZOR.cpp. An item whose window is not in the
// registry is disabled.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "common/AppContext.h"
#include "dispatch/callerid/CallerIdLink.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"
#include "shell/startup/AttendanceCheck.h"
#include "shell/CidLogCleanup.h"
#include "shell/MainCaption.h"
#include "shell/MaintenanceBracket.h"
#include "shell/ToolbarPictures.h"
#include "shell/WindowRegistry.h"
#include "shell/uMainZOR.h"
#include "shell/passwords/xPassOk.h"

namespace fs = std::filesystem;

namespace {

// A toolbar button's hint: its menu item's hint, else the item's caption
// without its numbering and accelerator marks ("&2. 운행일보 접수처리" gives
// "운행일보 접수처리").
QString buttonHint(const QAction& item) {
  // The item's own status tip wins, so a menu item given a hint shows the same text on its button
  // without a second copy to keep in step.
  if (!item.statusTip().isEmpty()) return item.statusTip();
  QString caption = item.text().remove(QLatin1Char('&'));
  // The accelerator mark has to be gone before this pattern runs, since it expects the numbering
  // at the very start: "&A. 전월대비" becomes "A. 전월대비" and then "전월대비". Just one leading character
  // with its dot is cut, so a caption without numbering passes through with only its outer blanks
  // trimmed.
  return caption.remove(QRegularExpression(QStringLiteral("^\\s*\\w\\.\\s*"))).trimmed();
}

}  // namespace

// Every item made here is also filed in items_ under its object name, which is how menuItem() and
// buildToolBar() find it later. Names must therefore be unique: a second item with the same name
// would take over the first one's entry. The action is returned so that the caller can still hide
// it or give it a hint.
QAction* TFormMain::addItem(QMenu* menu, const char* objectName, const QString& caption,
                            bool available, std::function<void()> command) {
  auto* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(objectName));
  // Availability is a plain value worked out while the menu is built; a window registered
  // afterwards does not enable its item.
  action->setEnabled(available);
  connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
  items_[action->objectName()] = action;
  return action;
}

// With `guarded` set, the password is asked at each use, inside the command, and a refusal leaves
// the window unopened. The item itself stays enabled, as only the registry decides that.
QAction* TFormMain::addModal(QMenu* menu, const char* objectName, const QString& caption,
                             const std::string& window, bool guarded) {
  // The window name and the guard are captured by value: the command runs long after this call has
  // returned, when the caller's temporary string is gone.
  return addItem(menu, objectName, caption, context_.windows->has(window), [this, window, guarded] {
    if (guarded && !CheckPassword(app_.dataLogFolder(), false, true)) return;
    context_.windows->runModal(window, this, app_);
  });
}

// Unlike addModal(), the command does not block: it brings up the registry's long-lived window and
// returns, so the main window stays usable beside it.
QAction* TFormMain::addShown(QMenu* menu, const char* objectName, const QString& caption,
                             const std::string& window) {
  return addItem(menu, objectName, caption, context_.windows->has(window),
                 [this, window] { showLongLived(window); });
}

// An unknown name gives nullptr here, so callers must check, whereas buildToolBar() reads items_
// with at(), which throws.
QAction* TFormMain::menuItem(const QString& objectName) const {
  auto it = items_.find(objectName);
  return it == items_.end() ? nullptr : it->second;
}

void TFormMain::showLongLived(const std::string& window) {
  // The registry may answer null, in which case the command quietly does nothing. For a window
  // already on screen show() changes nothing, so raise() and activateWindow() are what bring it to
  // the front with the focus.
  if (QWidget* w = context_.windows->longLived(window)) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

// Must run before buildToolBar(), which looks its targets up in items_. Items that need more than
// opening a window go through addItem() with their own command; the rest use addModal() or
// addShown().
void TFormMain::buildMenu() {
  WindowRegistry& reg = *context_.windows;
  QMenuBar* bar = menuBar();

  QMenu* data = bar->addMenu(QStringLiteral("자료관리(&D)   "));
  // Hidden, yet still filed in items_, so menuItem() finds it. It depends on the date picker
  // instead of a registered window, and shares number 1 with the next item, which is the one the
  // user sees.
  addItem(data, "MenuSysDate", QStringLiteral("&1. 운행 일자 설정"), bool(reg.datePicker()),
          [this] { MenuSysDateClick(); })
      ->setVisible(false);
  addShown(data, "MenuCheckInOut", QStringLiteral("&1. 금일 운행 상황"), "TFormDRDayView");
  addItem(data, "MenuDay", QStringLiteral("&2. 운행일보 접수처리"), reg.has("TFormDRDay"),
          [this] { MenuDayClick(); });
  addModal(data, "MenuCostManu", QStringLiteral("&3. 운행구간 요금관리"), "TFormDRCostManu");
  addModal(data, "MenuDRDriver", QStringLiteral("&4. 드라이버(직원) 자료관리"), "TFormDRDriver");
  addModal(data, "MenuDRMon", QStringLiteral("&5. 드라이버(직원) 근태관리"), "TFormDRMon");

  QMenu* reports = bar->addMenu(QStringLiteral("매출 보고서(&R)   "));
  addModal(reports, "MenuDRRep90", QStringLiteral("&1. 기간별 매출현황(드라이버/업소/고객)"),
           "TFormDRRep90");
  addModal(reports, "MenuDRRep80", QStringLiteral("&2. 기간별 매출현황(기간/업소/고객분류)"),
           "TFormDRRep80");
  // The trailing true is addModal()'s guard: this report asks for the password first, while the
  // two above open directly.
  addModal(reports, "MenuDRRep91", QStringLiteral("&3. 기간별 매출집계(기간/드라이버)"),
           "TFormDRRep91", true);
  addModal(reports, "MenuDRRep92", QStringLiteral("&4. 일자별 매출집계(기간/일별누계)"),
           "TFormDRRep92", true);
  addModal(reports, "MenuDRRep93", QStringLiteral("&5. 기간별 미입현황(기간/드라이버)"),
           "TFormDRRep93", true);
  addModal(reports, "MenuDRRep94", QStringLiteral("&6. 기간별 취소현황(접수일자/시간)"),
           "TFormDRRep94")
      ->setVisible(false);
  addModal(reports, "MenuDRRep95", QStringLiteral("&6. 추천인 이용현황(기간/추천인)"),
           "TFormDRRep95")
      ->setVisible(false);
  reports->addSeparator();
  addModal(reports, "MenuPL210", QStringLiteral("&A. 전월대비 매출통계(그래프)"), "TFormPL210",
           true);
  addModal(reports, "MenuPL220", QStringLiteral("&B. 전분기대비 매출통계(그래프)"), "TFormPL220",
           true);
  addModal(reports, "MenuPL230", QStringLiteral("&C. 전반기대비 매출통계(그래프)"), "TFormPL230",
           true);

  QMenu* customers = bar->addMenu(QStringLiteral("고객관리(&G)   "));
  addShown(customers, "MenuDRGuest", QStringLiteral("&1. 고객 자료관리"), "TFormDRGuest");
  addModal(customers, "MenuDRGuestRep", QStringLiteral("&2. 고객 관리대장"), "TFormDRGuestRep",
           true);
  addModal(customers, "MenuDRGuestList", QStringLiteral("&3. 고객 등록현황(기간별,지역별)"),
           "TFormDRGuestList", true);
  addModal(customers, "MenuDRGuestDM", QStringLiteral("&4. 고객 우편라벨(D.M)인쇄"),
           "TFormDRGuestDM", true);
  addModal(customers, "MenuDRGuestSMS", QStringLiteral("&5. 고객 문자메세지(SMS)"),
           "TFormDRGuestSMS", true);
  addModal(customers, "MenuDRWooSu", QStringLiteral("&6. 우수 고객 명단"), "TFormDRWooSu", true)
      ->setVisible(false);
  addModal(customers, "MenuDRHuman", QStringLiteral("&7. 휴면 고객 명단"), "TFormDRHuman", true)
      ->setVisible(false);
  addModal(customers, "MenuDRRep39", QStringLiteral("&8. 마일리지(포인트)  현황 "), "TFormDRRep39",
           true)
      ->setVisible(false);

  QMenu* shops = bar->addMenu(QStringLiteral("업소관리(&C)  "));
  addItem(shops, "MenuCorpMain", QStringLiteral("&1. 업소(업체) 자료관리"),
          reg.has("TFormCorpMain"), [this] { MenuCorpMainClick(); });
  addModal(shops, "MenuCorprep", QStringLiteral("&2. 업소(업체) 관리대장"), "TFormCorpRep");
  addModal(shops, "MenuCorpDM", QStringLiteral("&3. 업소(업체) 우편라벨(D.M)인쇄"), "TFormCorpDM");
  addModal(shops, "MenuCorpSMS", QStringLiteral("&4. 업소(업체) 문자메세지(SMS)"), "TFormCorpSMS");
  addModal(shops, "MenuSGMain", QStringLiteral("&5. 세금계산서/거래명세서 관리"), "TFormSGMain");

  QMenu* other = bar->addMenu(QStringLiteral("기타관리(&E)   "));
  addModal(other, "MenuPostMain", QStringLiteral("&1. 전국우편번호관리"), "TFormPostMain");
  addModal(other, "MenuSmsCall", QStringLiteral("&2. 문자메세지 (바로전송)"), "TFormSMSSureM");

  // Hidden in the design and shown at start.
  QMenu* books = bar->addMenu(QStringLiteral("관리정보(&M)   "));
  addShown(books, "MenuCoinMain", QStringLiteral("&1. 금전관리"), "TFormCoinMain");
  addShown(books, "MenuBankMain", QStringLiteral("&2. 예금관리"), "TFormBankMain");
  addShown(books, "MenuLentMain", QStringLiteral("&3. 대출관리"), "TFormLentMain");
  addShown(books, "MenuCardMain", QStringLiteral("&4. 카드관리"), "TFormCardMain");
  books->addSeparator();
  addModal(books, "MenuBankData", QStringLiteral("&A. 은행자료"), "TFormBankData");
  addModal(books, "MenuLentData", QStringLiteral("&B. 대출자료"), "TFormLentData");
  addModal(books, "MenuCardData", QStringLiteral("&C. 카드자료"), "TFormCardData");
  // This names the menu's own action, which does not pass through addItem(), so
  // menuItem("General") does not find it.
  books->menuAction()->setObjectName(QStringLiteral("General"));
  books->menuAction()->setVisible(true);

  QMenu* system = bar->addMenu(QStringLiteral("환경정보(&S)   "));
  QAction* about =
      addModal(system, "MenuLogo", QStringLiteral("1. 제작자 정보    (&About)"), "TFormLogoZOR");
  about->setStatusTip(QStringLiteral("제작자 정보를 보여줍니다."));
  // The picked date is dropped: this calendar is for looking only and, unlike MenuSysDateClick(),
  // leaves the operating date alone. It opens on the computer's date.
  addItem(system, "MenuCalendar", QStringLiteral("2. 달력보기        (&Calendar)"),
          bool(reg.datePicker()),
          [this] { context_.windows->datePicker()(this, QDate::currentDate()); });
  system->addSeparator();
  addModal(system, "MenuPassWord", QStringLiteral("4. 사용자 암호    (&Password)"), "TFormPass");
  addItem(system, "MenuServer", QStringLiteral("5. 서버지정        (&Server)"),
          reg.has("TFormServer"), [this] { runMaintenance("TFormServer", false); });
  // Read once for the whole menu. It gates system check, delete, backup and restore; choosing the
  // server stays possible without it.
  bool local = role().maintenanceAllowed();
  // The reception table opener is required as well, because MenuSysTemClick() hands it to the
  // check it makes before the window may run.
  addItem(system, "MenuSysTem", QStringLiteral("6. 시스템점검     (Sys&Tem)"),
          local && reg.has("TFormSystem") && bool(context_.openReceptionTable),
          [this] { MenuSysTemClick(); });
  addItem(system, "MenuDelete", QStringLiteral("7. 모든자료삭제  (D&elete)"),
          local && reg.has("TFormDBClear"), [this] { runMaintenance("TFormDBClear", false); });
  system->addSeparator();
  addShown(system, "MenuCIDLIST", QStringLiteral("8. 발신자 번호 현황 (&List)"), "TFormDRCIDLOG");
  // Enabled without any condition; whether there is an open caller log to clear is found out in
  // MenuCIDPackClick().
  addItem(system, "MenuCIDPack", QStringLiteral("9. 발신자 자료 정리 (Pac&k)"), true,
          [this] { MenuCIDPackClick(); });
  addItem(system, "MenuCIDsetup", QStringLiteral("A. 발신자 단말기 설정 (PC-C&ID)"),
          reg.has("TFormCIDsetup"), [this] { MenuCIDsetupClick(); });
  system->addSeparator();
  addItem(system, "MenuBackDiskette", QStringLiteral("B. 자료 백업 (프로그램 자료->백업파일로)"),
          local && reg.has("TFormBackDiskette"),
          [this] { runMaintenance("TFormBackDiskette", true); });
  // Restore needs the index action besides its window, since MenuBackHardClick() runs that action
  // after a restore that answers 1.
  addItem(system, "MenuBackHard", QStringLiteral("C. 자료 복구 (백업파일->프로그램 자료로)"),
          local && reg.has("TFormBackHard") && reg.has("DeleteAllIndexFiles"),
          [this] { MenuBackHardClick(); });
  system->addSeparator();
  addItem(system, "MenuExit", QStringLiteral("X. 작 업 종 료     (E&xit)"), true, [this] {
    close();
  })->setStatusTip(QStringLiteral("모든 작업을 종료합니다."));
}

// Each button is only a second handle on a menu item: a click triggers the item's action, so the
// item's own command runs, password question included, as for MenuDRGuestSMS. Every target named
// in the table must have been added by buildMenu(); a missing one makes at() throw.
void TFormMain::buildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("ToolBar2"));
  bar->setObjectName(QStringLiteral("ToolBar2"));
  bar->setMovable(false);
  bar->setFixedHeight(47);
  const std::pair<const char*, std::pair<const char*, QString>> buttons[] = {
      {"SpeedButtonDay", {"MenuDay", QStringLiteral("운행일보")}},
      {"SpeedButtonDRRep90", {"MenuDRRep90", QStringLiteral("매출현황")}},
      {"SpeedButtonDRGuest", {"MenuDRGuest", QStringLiteral("고객관리")}},
      {"SpeedButtonDRGuestSMS", {"MenuDRGuestSMS", QStringLiteral("고객문자메세지")}},
      {"SpeedButtonCorp", {"MenuCorpMain", QStringLiteral("업소관리")}},
      {"SpeedButtonCID", {"MenuCIDLIST", QStringLiteral("발신자현황")}},
      {"SpeedButtonSMSCall", {"MenuSmsCall", QStringLiteral("문자메세지")}},
  };
  for (const auto& [name, target] : buttons) {
    QAction* item = items_.at(QString::fromLatin1(target.first));
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(target.second);
    // The picture is chosen by object name, so the name has to be set before this.
    button->setIcon(toolbarPicture(button->objectName()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setStatusTip(buttonHint(*item));
    button->setToolTip(button->statusTip());
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(100, 42);
    // Copied once, so enabling or disabling the item later does not change the button's look. A
    // click on a button whose item has since been disabled has no effect, as a disabled action
    // does not trigger.
    button->setEnabled(item->isEnabled());
    connect(button, &QToolButton::clicked, item, &QAction::trigger);
    bar->addWidget(button);
  }
  // The hints of the window, its menu items and these buttons show here.
  statusBar()->setSizeGripEnabled(false);
}

// Common path of server choice, system check, delete, backup and restore. The modal window is not
// run directly but handed to the bracket as a callback, together with the registry's table holders
// and the caller's optional `beforeReopen`.
void TFormMain::runMaintenance(const std::string& window, bool closesLogWindow,
                               const std::function<void(int)>& beforeReopen) {
  if (closesLogWindow) {
    if (QWidget* log = context_.windows->longLived("TFormDRCIDLOG"); log && log->isVisible())
      log->close();
  }
  MaintenanceBracket bracket(context_.callerId, context_.callerId);
  // The holders must be set before run(), which starts the window.
  bracket.setHolders(context_.windows->tableHolders());
  bracket.run([&] { return context_.windows->runModal(window, this, app_); }, beforeReopen);
}

// Only offers the attendance window; it does not look again afterwards. The callers carry on
// whether or not the table exists by then.
void TFormMain::checkAttendance(const QString& message) {
  if (attendanceTableExists(app_.dataFolder(), app_.operatingDate())) return;
  ShowInfo(message);
  context_.windows->runModal("TFormDRMon", this, app_);
}

// The attendance window is modal, so the day window appears only after it has been closed.
void TFormMain::MenuDayClick() {
  checkAttendance(QStringLiteral("금일 근태 현황을 먼저 확인해 주시기 바랍니다."));
  showLongLived("TFormDRDay");
}

void TFormMain::MenuSysDateClick() {
  // The operating date is kept as text such as "2024.03.05"; the format must match it for the
  // picker to open on that day.
  QDate current = QDate::fromString(QString::fromStdString(app_.operatingDate()), "yyyy.MM.dd");
  std::optional<QDate> picked = context_.windows->datePicker()(this, current);
  if (!picked) return;
  // Stored first, because both the caption and the attendance check below read the date back from
  // app_. A cancelled pick has already returned, leaving date and title as they were.
  app_.setOperatingDate(formatOperatingDate(*picked));
  setWindowTitle(dateCommandCaption(app_.programTitle(), app_.operatingDate(), app_.serverMode()));
  checkAttendance(QStringLiteral("당월 근태 현황을 먼저 확인해 주시기 바랍니다."));
}

// The log window is closed here, ahead of the check that opens the reception table, and so
// runMaintenance() is called without asking for it again.
void TFormMain::MenuSysTemClick() {
  if (QWidget* log = context_.windows->longLived("TFormDRCIDLOG"); log && log->isVisible())
    log->close();
  std::error_code ec;
  fs::path positions = paths::resolve(app_.dataLogFolder(), "SLPOSITION.INI");
  // The error_code forms keep a file that cannot be examined or removed from throwing; the result
  // is ignored and the check goes on.
  if (fs::is_regular_file(positions, ec)) fs::remove(positions, ec);
  if (!receptionPreconditionHolds(app_.dataFolder(), context_.openReceptionTable)) {
    ShowInfo(
        QStringLiteral("시스템 점검을 정상적으로 실행할수 없습니다.\r고객 지원실"
                       "(프로그램을 설치한 업체)로 문의 바랍니다.\r\r"
                       "프로그램을 자동 종료합니다. 에러코드 999"));
    endProgram();
    // Without this return the maintenance window would still be started once endProgram() comes
    // back.
    return;
  }
  runMaintenance("TFormSystem", false);
}

void TFormMain::MenuBackHardClick() {
  // The index files are deleted only when the result is 1; after any other result they stay as
  // they are.
  runMaintenance("TFormBackHard", false, [this](int result) {
    if (result == 1) context_.windows->runAction("DeleteAllIndexFiles");
  });
}

void TFormMain::MenuCIDPackClick() {
  if (!AskYesNo(QStringLiteral("오늘 일자 : ") + QString::fromStdString(app_.operatingDate()) +
                QStringLiteral("\r\r오늘 일자를 제외한 모든 발신자 번호 자료를 삭제하시겠습니까?")))
    return;
  // The caller link is optional, and its log may be absent or closed; the command then ends
  // without a message, though the user has answered yes.
  xb::Table* log = context_.callerId ? context_.callerId->callerIdLog() : nullptr;
  if (!log || !log->isOpen()) return;
  uint32_t removed = 0;
  // A failed removal shows its own text and skips the success notice.
  if (xb::Status s = removeOtherDays(*log, app_.operatingDate(), &removed); !s) {
    ShowError(s.message());
    return;
  }
  ShowInfo(QStringLiteral("정상적으로 자료정리가 완료되었습니다."));
}

// The window's result picks the follow-up: 6 makes the caller link place a test call, if there is
// a link, and 1 closes the main window. Other results do nothing more.
void TFormMain::MenuCIDsetupClick() {
  int result = context_.windows->runModal("TFormCIDsetup", this, app_);
  if (result == 6 && context_.callerId) context_.callerId->testCall();
  if (result == 1) close();
}

// The window is long-lived and keeps whatever title and label it last had, so both are set again
// at each opening, before it is shown. A missing label is tolerated.
void TFormMain::MenuCorpMainClick() {
  QWidget* card = context_.windows->longLived("TFormCorpMain");
  if (!card) return;
  card->setWindowTitle(QStringLiteral("업소(업체) 관리"));
  if (auto* label = card->findChild<QLabel*>(QStringLiteral("StaticText7")))
    label->setText(QStringLiteral("업 소 명"));
  showLongLived("TFormCorpMain");
}
