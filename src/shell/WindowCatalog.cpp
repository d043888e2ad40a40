// The windows built so far, registered for the main menu; a module that
// lands adds its windows here.
#include <QDialog>
#include <filesystem>
#include <memory>

#include "books/books/uBankMain.h"
#include "books/books/uCardMain.h"
#include "books/books/uCoinMain.h"
#include "books/books/uLentMain.h"
#include "books/masters/uMasterData.h"
#include "books/invoices/uSGMain.h"
#include "common/AppContext.h"
#include "common/postcode/uPostMain.h"
#include "common/calendar/xCalendar.h"
#include "common/xModuleText.h"
#include "customers/pictures/uBPImage.h"
#include "customers/labels/uCorpDM.h"
#include "customers/shops/uCorpMain.h"
#include "customers/registers/uCorpRep.h"
#include "customers/card/uDRGuest.h"
#include "customers/labels/uDRGuestDM.h"
#include "customers/registers/uDRGuestList.h"
#include "customers/registers/uDRGuestRep.h"
#include "customers/stats/uDRHuman.h"
#include "customers/stats/uDRSSort.h"
#include "customers/stats/uDRWooSu.h"
#include "data/tables/CodeTables.h"
#include "data/maintenance/RestoreRun.h"
#include "data/tables/TableRegistry.h"
#include "data/maintenance/xBackDiskette.h"
#include "data/maintenance/xBackHard.h"
#include "data/maintenance/xDBClear.h"
#include "data/maintenance/xSystem.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/closing/ClosingCommands.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/reception/DispatchCommands.h"
#include "dispatch/callerid/uCIDsetup.h"
#include "dispatch/closing/uDRBuffer.h"
#include "dispatch/reception/uDRCostManu.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "dispatch/desk/uDRDay.h"
#include "dispatch/drivers/uDRDayCostDone.h"
#include "dispatch/attendance/uDRDayView.h"
#include "dispatch/drivers/uDRDriver.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "dispatch/attendance/uDRMon.h"
#include "platform/MessageBoxes.h"
#include "reports/points/uDRRep39.h"
#include "reports/trips/uDRRep80.h"
#include "reports/trips/uDRRep81.h"
#include "reports/trips/uDRRep90.h"
#include "reports/trips/uDRRep91.h"
#include "reports/trips/uDRRep93.h"
#include "reports/trips/uDRRep94.h"
#include "reports/trips/uDRRep95.h"
#include "reports/shops/uPL210.h"
#include "shell/WindowRegistry.h"
#include "shell/startup/uLogoZOR.h"
#include "shell/passwords/xPass.h"
#include "shell/passwords/xPassOk.h"
#include "shell/server/xServer.h"
#include "sms/OpenSmsSender.h"
#include "sms/selection/uCorpSMS.h"
#include "sms/selection/uDRGuestSMS.h"

namespace {

// A window that takes the application context.
template <typename Window>
WindowRegistry::ModalRunner modalInContext() {
  // The window is a local of the runner, so it is destroyed as soon as exec() has returned and
  // only the modal result survives. A window that needs links or public fields set before it shows
  // gets a lambda of its own further down.
  return [](QWidget* owner, AppContext& context) {
    Window window(context, owner);
    return window.exec();
  };
}

template <typename Window>
WindowRegistry::ModalRunner modal() {
  // For windows whose constructor takes only the owner. The context stays in the signature,
  // unnamed, because a ModalRunner must accept it.
  return [](QWidget* owner, AppContext&) {
    Window window(owner);
    return window.exec();
  };
}

// Brings the long-lived card window `name` to the front and seeks `number`
// on it, as the caller-ID log asks (F5 for a customer).
template <typename Card>
void showCard(const WindowRegistry& registry, const char* name, const std::string& number,
              void (Card::*seek)(const std::string&)) {
  // The cast gives null both when the window has not been created and when it is of another class;
  // either way the request is dropped without a message.
  auto* card = qobject_cast<Card*>(registry.longLived(name));
  if (!card) return;
  // The card may be hidden, so it is shown first; raising and activating have a visible effect
  // only on a shown window. The seek comes last and works on the card already in front.
  card->show();
  card->raise();
  card->activateWindow();
  (card->*seek)(number);
}

void showCustomerCard(const WindowRegistry& registry, const std::string& number) {
  showCard(registry, "TFormDRGuest", number, &TFormDRGuest::SeekCustomerNumber);
}

void showShopCard(const WindowRegistry& registry, const std::string& number) {
  showCard(registry, "TFormCorpMain", number, &TFormCorpMain::SeekShopNumber);
}

// The report dialogs' driver choice: the picker's driver name, trimmed.
PeriodReportDialog::DriverPicker pickDriverIn(AppContext& context) {
  // The picker keeps a reference to the context, so the context must outlive the report window
  // that holds it. A cancelled choice gives nothing, which differs from an accepted driver whose
  // name is blank: that gives an empty string.
  return [&context](QWidget* owner) -> std::optional<std::string> {
    TFormDRDriverMenu picker(context, owner);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return TrimStr(picker.Result.name);
  };
}

// The reception desk, once created; the log's commands reach it through
// these links.
TFormDRDay* desk(const WindowRegistry& registry) {
  // Looked up afresh on each call instead of being kept as a pointer, so the links can be built
  // before the desk exists. Null until then.
  return qobject_cast<TFormDRDay*>(registry.longLived("TFormDRDay"));
}

// The links hold the registry by reference and find the desk only when they are called. The
// registry must therefore outlive the log window, while the order in which log and desk are
// created does not matter.
void linkLogToDesk(CidLogLinks& links, const WindowRegistry& registry) {
  links.deskIdle = [&registry] {
    TFormDRDay* d = desk(registry);
    // A desk that does not exist counts as not idle, so false means either a busy desk or none at
    // all.
    return d && d->idle();
  };
  links.startKnownCallerReception = [&registry](const std::string& code, const std::string& dbName,
                                                const std::string& tel) {
    // Without a desk the call ends here and no reception is started; the two links below behave
    // the same way.
    if (TFormDRDay* d = desk(registry)) d->StartKnownCallerReception(code, dbName, tel);
  };
  links.startUnknownCallerReception = [&registry](const std::string& tel, const std::string& name,
                                                  const std::string& category,
                                                  const std::string& address) {
    if (TFormDRDay* d = desk(registry))
      d->StartUnknownCallerReception(tel, name, category, address);
  };
  links.gotoReception = [&registry](const std::string& cancelled, int64_t row) {
    if (TFormDRDay* d = desk(registry)) d->GotoReception(cancelled, row);
  };
}

// Runs `command` with the closing of the desk's tables opened; an opening
// failure is told and nothing runs.
void withClosing(DeskSession& desk, AppContext& context,
                 const std::function<void(TripClosing&)>& command) {
  // The closing lives only for this one call, over the desk's own tables and settings. A command
  // must not keep the reference it is given, because the object is gone when withClosing returns.
  TripClosing closing(desk.tables(), desk.settings(), context.clock());
  if (xb::Status s = closing.open(); !s) {
    ShowError(s.message());
    return;
  }
  command(closing);
}

// The desk's commands of the windows that have landed: assignment, the
// text-message order, deposits, closing, the recalculation of the shop
// ledgers, the archive and report 81.
void linkDeskCommands(DeskLinks& links, const WindowRegistry& registry, AppContext& context) {
  // The loaded reception is read before the closing opens its tables, so the command works on the
  // one the user had in front of him. With no reception loaded the record number passed is 0; with
  // record 17 loaded it is 17.
  links.closeCurrent = [&context](QWidget*, DeskSession& desk) {
    const std::optional<LoadedReception> current = desk.current();
    withClosing(desk, context, [&](TripClosing& closing) {
      closeCurrentReceptionCommand(closing, desk.tables(), current ? current->recNo : 0, context);
    });
  };
  links.closeAll = [&context](QWidget*, DeskSession& desk) {
    withClosing(desk, context, [&](TripClosing& closing) {
      closeAllReceptionsCommand(closing, desk.tables(), context);
    });
  };
  // Uses the ledgers the closing has opened, which is why a recalculation also goes through
  // withClosing although it closes no reception.
  links.shopSalesRecalc = [&context](QWidget* owner, DeskSession& desk) {
    withClosing(desk, context, [&](TripClosing& closing) {
      recalculateShopSalesCommand(closing.ledgers(), desk.tables().drh, owner);
    });
  };
  // Assignment and the text-message order, their messages through the
  // sender windows.
  auto dispatchDesk = [&registry, &context](DeskSession& desk) {
    // Built anew for every command. The driving count is taken at this moment, so a DispatchDesk
    // kept from an earlier command would carry an old number, while the day totals are a pointer
    // to the desk's own.
    DispatchDesk d{context, desk.tables(), desk.settings()};
    d.dayTotals = &desk.dayTotals();
    d.drivingCount = desk.counts().driving;
    d.sender = sms::smsSenderLink(context);
    // Goes through the registry by name, so the attendance window is made by the same runner as
    // from the menu. The modal result is not used.
    d.showAttendance = [&registry, &context](QWidget* owner) {
      registry.runModal("TFormDRMon", owner, context);
    };
    return d;
  };
  // dispatchDesk is captured by value because it is a local of linkDeskCommands and the link is
  // called long after that has returned. The copy still refers to the registry and the context,
  // which must live on.
  links.assignDriver = [dispatchDesk](QWidget* owner, DeskSession& desk) {
    DispatchDesk d = dispatchDesk(desk);
    SpeedButtonManClick(owner, d);
  };
  links.orderByMessage = [dispatchDesk](QWidget* owner, DeskSession& desk) {
    DispatchDesk d = dispatchDesk(desk);
    SpeedButtonSMSClick(owner, d);
  };
  links.deposits = [&context](QWidget* owner, DeskSession& desk) {
    SpeedButtonCostInClick(owner, context, desk.settings());
  };
  // The archive works from the context alone, so the desk session is ignored. Its window is
  // registered below with links of its own.
  links.archive = [&registry, &context](QWidget* owner, DeskSession&) {
    registry.runModal("TFormDRBuffer", owner, context);
  };
  // The office registers no name yet: report 81's message tag stays empty.
  links.report81 = [&context](QWidget* owner, DeskSession& desk) {
    // The password check and the driver picker are passed in as callables, so the report asks only
    // when it needs an answer. They refer to the context, not to the window, and the window is
    // gone when this link returns.
    TFormDRRep81 window(
        context, desk.tables().drd, std::string(),
        [&context] { return CheckPassword(context.dataLogFolder(), false, true); },
        pickDriverIn(context), sms::smsSenderLink(context), owner);
    window.exec();
  };
}

// The invoices' seal picture <data folder>/IMAGE/SYSTEM01.JPG, which the
// invoice settings open through the register.
SealPictureLink invoiceSealLink(AppContext& context) {
  return [&context](QWidget* owner) {
    TFormBPImage picture(context, owner);
    picture.setWindowTitle(
        QStringLiteral("세금계산서/거래명세표 도장 그림파일 크기(가로400,세로400픽셀)"));
    // Only the height changes; the width stays as the constructor left it.
    picture.resize(picture.width(), 500);
    // The key and the owner name are set before exec(), since the window is modal and this code
    // does not run again until it closes.
    picture.PictureKey = "SYSTEM01";
    picture.OwnerName.clear();
    picture.exec();
  };
}

std::optional<QDate> pickDate(QWidget* owner, QDate initial) {
  // Date serves both ways: it carries the starting date in and the picked date out. After a cancel
  // it is not read, so the caller gets nothing and not the starting date.
  TxCalendar calendar;
  calendar.Date = initial;
  if (!calendar.Execute(owner)) return std::nullopt;
  return calendar.Date;
}

}  // namespace

// Stores callables only; no window is made here. Names used inside the lambdas are looked up when
// a window is opened, so a window may refer to one registered further down. Several lambdas keep
// references to the registry and the station, so both must stay at their place for as long as
// windows are opened through them. The context, by contrast, arrives with each opening.
void registerBuiltWindows(WindowRegistry& registry, CallerIdStation& station) {
  registry.addModal("TFormLogoZOR", modal<TFormLogoZOR>());
  // This window's constructor wants the log folder and not the context, so the templates above do
  // not fit.
  registry.addModal("TFormPass", [](QWidget* owner, AppContext& context) {
    TFormPass window(context.dataLogFolder(), owner);
    return window.exec();
  });
  registry.addModal("TFormServer", modal<TFormServer>());
  registry.addModal("TFormCIDsetup", modal<TFormCIDsetup>());
  registry.addModal("TFormDRGuestRep", modalInContext<TFormDRGuestRep>());
  registry.addModal("TFormDRGuestList", modalInContext<TFormDRGuestList>());
  registry.addModal("TFormDRHuman", modalInContext<TFormDRHuman>());
  registry.addModal("TFormDRWooSu", modalInContext<TFormDRWooSu>());
  registry.addModal("TFormCorpRep", modalInContext<TFormCorpRep>());
  registry.addModal("TFormCorpDM", modalInContext<TFormCorpDM>());
  registry.addModal("TFormDRGuestDM", modalInContext<TFormDRGuestDM>());
  registry.addModal("TFormPostMain", [](QWidget* owner, AppContext& context) {
    TFormPostMain window(context, POSTCODETableOpen, owner);
    return window.exec();
  });
  // The password lambda refers to the runner's context parameter. That holds because the window
  // using it is destroyed before the runner returns.
  registry.addModal("TFormBackDiskette", [](QWidget* owner, AppContext& context) {
    TFormBackDiskette window(
        context, [&context] { return CheckPassword(context.dataLogFolder(), false, true); }, owner);
    // Each maintenance window works from its own list: the backup, the system check and the
    // deletion take three different ones from the data module. A new table has to be considered
    // for each of them.
    window.TableNames = data::backupTables();
    return window.exec();
  });
  registry.addModal("TFormSystem", [](QWidget* owner, AppContext& context) {
    TFormSystem window(context, owner);
    window.Tables = data::systemCheckTables();
    return window.exec();
  });
  registry.addModal("TFormDBClear", [](QWidget* owner, AppContext& context) {
    TFormDBClear window(context, owner);
    window.Tables = data::deleteAllTables();
    return window.exec();
  });
  // The restore window hands the tables it replaced to the index clean-up
  // the main window runs after it; the restore itself removed every index
  // of the data folder, COIN, TIME and DATA while it held their tables.
  auto restored = std::make_shared<std::vector<std::filesystem::path>>();
  // Both lambdas hold the same shared list, which so outlives this function and carries the paths
  // from the restore to the clean-up.
  registry.addModal("TFormBackHard", [restored](QWidget* owner, AppContext& context) {
    TFormBackHard window(
        context, data::backupTables(),
        [&context] { return CheckPassword(context.dataLogFolder(), false, true); }, owner);
    // The result is kept aside because the restored tables must be read after the run but before
    // the window is destroyed. They replace the earlier list whatever the result was, so the
    // clean-up sees only the latest run.
    int result = window.exec();
    *restored = window.RestoredTables();
    return result;
  });
  // The list is emptied after use, so a second clean-up without a restore in between has no tables
  // to work on. The same holds when no restore has run at all.
  registry.addAction("DeleteAllIndexFiles", [restored] {
    data::DeleteIndexFiles(*restored);
    restored->clear();
  });
  registry.addModal("TFormDRMon", modalInContext<TFormDRMon>());
  registry.addModal("TFormDRCostManu", [](QWidget* owner, AppContext& context) {
    TFormDRCostManu window(context.dataFolder(), owner);
    return window.exec();
  });
  // The main window offered to the factory is not passed on, here or in the other long-lived
  // factories. The windows are therefore freed by name at the end of runProgram.
  registry.addLongLived("TFormDRDayView",
                        [](QWidget*, AppContext& context) { return new TFormDRDayView(context); });
  // The main menu's direct message; the windows that send are given
  // sms::smsSenderLink(context) where they are made.
  registry.addModal("TFormSMSSureM", [](QWidget* owner, AppContext& context) {
    // The yes or no is turned into a dialog code, so the opener sees the same kind of result as
    // from the other modal windows.
    return sms::runDirectMessage(owner, context) ? QDialog::Accepted : QDialog::Rejected;
  });
  registry.addModal("TFormDRGuestSMS", [](QWidget* owner, AppContext& context) {
    TFormDRGuestSMS window(context, sms::smsSenderLink(context), owner);
    return window.exec();
  });
  registry.addModal("TFormCorpSMS", [](QWidget* owner, AppContext& context) {
    TFormCorpSMS window(context, sms::smsSenderLink(context), owner);
    return window.exec();
  });
  registry.setDatePicker(pickDate);
  registry.addLongLived("TFormDRGuest", [](QWidget*, AppContext& context) {
    auto* card = new TFormDRGuest(context);
    // The last argument is true in the administrator checks of this function and false where the
    // user's password is asked, as for the desk below.
    card->setAdminCheck([&context] { return CheckPassword(context.dataLogFolder(), false, true); });
    return card;
  });
  // The start-up order creates the shop card after the desk, so its pointer would still be null at
  // this point. The links therefore capture the registry and find the card when they are used.
  registry.addLongLived("TFormDRDay", [&registry](QWidget*, AppContext& context) {
    DeskLinks links;
    links.checkPassword = [&context] {
      return CheckPassword(context.dataLogFolder(), false, false);
    };
    links.showCustomer = [&registry](const std::string& number) {
      showCustomerCard(registry, number);
    };
    links.showShop = [&registry](const std::string& number) {
      // Only the way from the desk sets this title; the log's link below opens the same card and
      // leaves the title alone. The check is needed here because showShopCard does its own only
      // afterwards.
      if (QWidget* card = registry.longLived("TFormCorpMain"))
        card->setWindowTitle(QStringLiteral("업소(업체) 관리"));
      showShopCard(registry, number);
    };
    linkDeskCommands(links, registry, context);
    // The links are moved into the desk, so everything must be filled in before this line.
    return new TFormDRDay(context, std::move(links));
  });
  registry.addLongLived("TFormDRCIDLOG", [&station, &registry](QWidget*, AppContext& context) {
    CidLogLinks links;
    links.showCustomer = [&registry](const std::string& number) {
      showCustomerCard(registry, number);
    };
    links.showShop = [&registry](const std::string& number) { showShopCard(registry, number); };
    linkLogToDesk(links, registry);
    // The sender link is made for each dispatch, and no owner window is passed.
    links.priorityDispatch = [&context](const std::string& dbName, const std::string& code,
                                        const std::string& tel) {
      PriorityDispatchFromLog(nullptr, context, sms::smsSenderLink(context), dbName, code, tel);
    };
    auto* log = new TFormDRCIDLOG(context, std::move(links));
    // Done inside the factory because the station needs the finished window. Both callbacks hold
    // the bare pointer, so they may be called only while the log window exists.
    station.setLogWindow([log] { log->ShowLastRow(); }, [log] { log->ShowOrRefresh(); });
    return log;
  });
  registry.addModal("TFormDRDriver", [](QWidget* owner, AppContext& context) {
    DriverRegisterLinks links;
    links.adminCheck = [&context] { return CheckPassword(context.dataLogFolder(), false, true); };
    links.sender = sms::smsSenderLink(context);
    TFormDRDriver window(context, std::move(links), owner);
    return window.exec();
  });
  // The sort dialog is handed in as a callback that works on the statistics table the report
  // passes. Its modal result is not used.
  registry.addModal("TFormDRRep39", [](QWidget* owner, AppContext& context) {
    TFormDRRep39 window(
        context,
        [](QWidget* parent, xb::Table& statistics) {
          TFormDRSSort order(statistics, parent);
          order.exec();
        },
        owner);
    return window.exec();
  });
  registry.addModal("TFormDRRep80", modalInContext<TFormDRRep80>());
  // This report takes both an administrator check and the driver picker; report 93 takes only the
  // picker, and the reports registered through the template take neither.
  registry.addModal("TFormDRRep90", [](QWidget* owner, AppContext& context) {
    TFormDRRep90 window(
        context, [&context] { return CheckPassword(context.dataLogFolder(), false, true); },
        pickDriverIn(context), owner);
    return window.exec();
  });
  registry.addModal("TFormDRRep91", modalInContext<TFormDRRep91>());
  registry.addModal("TFormDRRep92", modalInContext<TFormDRRep92>());
  registry.addModal("TFormDRRep93", [](QWidget* owner, AppContext& context) {
    TFormDRRep93 window(context, pickDriverIn(context), owner);
    return window.exec();
  });
  registry.addModal("TFormDRRep94", modalInContext<TFormDRRep94>());
  registry.addModal("TFormDRRep95", modalInContext<TFormDRRep95>());
  registry.addModal("TFormPL210", modalInContext<TFormPL210>());
  registry.addModal("TFormPL220", modalInContext<TFormPL220>());
  registry.addModal("TFormPL230", modalInContext<TFormPL230>());
  // The closed-trip archive, opened from the reception desk's button.
  registry.addModal("TFormDRBuffer", [&registry](QWidget* owner, AppContext& context) {
    ArchiveLinks links;
    links.adminPassword = [&context] {
      return CheckPassword(context.dataLogFolder(), false, true);
    };
    links.showCustomer = [&registry](const std::string& number) {
      showCustomerCard(registry, number);
    };
    // The report is opened with the archive's window as its owner, so it stands modally above the
    // archive and control returns there when it closes.
    links.periodReport = [&registry, &context](QWidget* parent) {
      registry.runModal("TFormDRRep80", parent, context);
    };
    TFormDRBuffer window(context, std::move(links), owner);
    return window.exec();
  });
  registry.addLongLived("TFormCorpMain", [](QWidget*, AppContext& context) {
    ShopCardLinks links;
    links.askUserPassword = [&context] {
      return CheckPassword(context.dataLogFolder(), false, false);
    };
    return new TFormCorpMain(context, std::move(links));
  });
  // The table holds functions and not finished forms: form() runs at each opening, so every window
  // gets a freshly built description.
  const std::pair<const char*, MasterDataForm (*)()> masters[] = {{"TFormBankData", bankDataForm},
                                                                  {"TFormLentData", lentDataForm},
                                                                  {"TFormCardData", cardDataForm}};
  for (const auto& [name, form] : masters) {
    // The function pointer is captured by value, since the array is a local of this function and
    // is gone long before a menu item calls the runner.
    registry.addModal(name, [form](QWidget* owner, AppContext& context) {
      TFormMasterData window(context, form(), owner);
      return window.exec();
    });
  }
  registry.addModal("TFormSGMain", [](QWidget* owner, AppContext& context) {
    TFormSGMain window(context, owner);
    // Set before exec(), so the picture window can be opened from within the running invoice
    // window.
    window.OpenSealPicture = invoiceSealLink(context);
    return window.exec();
  });
  registry.addLongLived("TFormCoinMain",
                        [](QWidget*, AppContext& context) { return new TFormCoinMain(context); });
  registry.addLongLived("TFormBankMain",
                        [](QWidget*, AppContext& context) { return new TFormBankMain(context); });
  registry.addLongLived("TFormLentMain",
                        [](QWidget*, AppContext& context) { return new TFormLentMain(context); });
  registry.addLongLived("TFormCardMain",
                        [](QWidget*, AppContext& context) { return new TFormCardMain(context); });
}
