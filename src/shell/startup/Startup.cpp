// Start-up sequence; see Startup.h.
#include "shell/startup/Startup.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <QWidget>
#include <iostream>

#include "common/AppContext.h"
#include "common/LockWaitNotice.h"
#include "common/WindowRules.h"
#include "common/xModuleArchive.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunMark.h"
#include "data/tables/TripTables.h"
#include "platform/FileError.h"
#include "platform/MemoFaultNotice.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "shell/startup/DataFolderReadiness.h"
#include "shell/startup/QtTranslations.h"
#include "shell/startup/uLogo.h"
#include "shell/uMainZOR.h"

const std::vector<std::string>& longLivedWindowOrder() {
  static const std::vector<std::string> order = {
      "TFormDRGuest",  "TFormDRDay",    "TFormDRCIDLOG", "TFormDRDayView", "TFormCoinMain",
      "TFormBankMain", "TFormLentMain", "TFormCardMain", "TFormCorpMain"};
  return order;
}

Program::Program(AppContext& context) : context_(context), station_(context) {
  registerBuiltWindows(windows_, station_);
}

Program::~Program() {
  xb::setDamageNotice({});
  station_.setLogWindow({}, {});
  for (const std::string& name : longLivedWindowOrder()) delete windows_.longLived(name);
  main_.reset();
}

void Program::start() {
  // A data folder the program cannot write is told once, now; its tables
  // open read-only, so the windows show them and every save is refused at
  // once, naming its table, instead of waiting for locks or writing half.
  if (xb::Status s = checkFolderWritable(context_.dataFolder()); !s) {
    xb::setFolderReadOnly(context_.dataFolder(), true);
    ShowError(s.message());
  }
  // A table found cut short is told once the event loop runs again, not in
  // the middle of the open that found it.
  xb::setDamageNotice([](const xb::Status& s) {
    QTimer::singleShot(0, qApp, [message = s.message()] { ShowError(message); });
  });
  // Runs killed since are told once and their leftovers removed; a restore
  // cut off half-way is finished before any table opens, and told once.
  for (const QString& notice : data::takeKilledRuns(context_.dataFolder())) ShowInfo(notice);
  QString finished;
  if (xb::Status s = data::finishInterruptedRestore(context_.dataFolder(), &finished); !s)
    ShowError(s.message());
  else if (!finished.isEmpty())
    ShowInfo(finished);
  // Temporary files of runs killed meanwhile, unless another PC still works on them.
  data::removeLeftovers(context_.dataFolder());
  MainWindowContext context;
  context.app = &context_;
  context.windows = &windows_;
  context.callerId = &station_;
  context.openReceptionTable = [this](xb::Table& table) {
    return DRDTableOpen(table, context_.dataFolder());
  };
  context.purgeTable = [this](const std::string& table, const std::string& keyField,
                              const std::string& keyValue, bool exportFirst) {
    return ArchivePurgeTable(context_.folders(), table, keyField, keyValue, exportFirst);
  };
  context.endProgram = [] { QApplication::quit(); };
  main_ = std::make_unique<TFormMain>(context);
  main_->show();
  QApplication::processEvents();
  // Done here rather than on the first activation, which under X11 comes
  // only after the first painting and its password prompt.
  main_->SettleStartDate();
  windows_.createLongLived(longLivedWindowOrder(), main_.get(), context_);
}

void Program::showLogWindow() {
  if (QWidget* log = windows_.longLived("TFormDRCIDLOG")) log->show();
}

int runProgram(QApplication& app, const std::filesystem::path& shippedTemplates) {
  app.setApplicationName(QStringLiteral("pelmor"));
  app.setFont(QFont(QStringLiteral("NanumGothic"), 9));
  // The long-lived windows stay hidden until asked for; closing the main
  // window ends the program even while one of them shows.
  app.setQuitOnLastWindowClosed(false);
  installQtKoreanTranslations(app);
  installWindowRules();

  const DataFolderReadiness folder = prepareDataFolder(shippedTemplates);
  if (!folder.notice.isEmpty()) std::cerr << folder.notice.toStdString() << std::endl;
  if (!folder.ready) {
    ShowError(folder.notice);
    return 1;
  }

  auto* splash = new TFormLogo;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  installMemoFaultNotice();
  LockWaitNotice lockWaitNotice;
  AppContext context(resolveAppFolders());
  Program program(context);
  program.start();

  splash->hide();
  delete splash;
  program.showLogWindow();
  return app.exec();
}
