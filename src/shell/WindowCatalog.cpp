// The windows built so far, registered for the main menu; a module that
// lands adds its windows here.
#include <QDialog>

#include "common/AppContext.h"
#include "common/xCalendar.h"
#include "data/TableRegistry.h"
#include "data/xBackDiskette.h"
#include "dispatch/CallerIdStation.h"
#include "dispatch/uCIDsetup.h"
#include "dispatch/uDRCIDLOG.h"
#include "shell/WindowRegistry.h"
#include "shell/uLogoZOR.h"
#include "shell/xPass.h"
#include "shell/xPassOk.h"
#include "shell/xServer.h"

namespace {

template <typename Window>
WindowRegistry::ModalRunner modal() {
  return [](QWidget* owner, AppContext&) {
    Window window(owner);
    return window.exec();
  };
}

std::optional<QDate> pickDate(QWidget* owner, QDate initial) {
  TxCalendar calendar;
  calendar.Date = initial;
  if (!calendar.Execute(owner)) return std::nullopt;
  return calendar.Date;
}

}  // namespace

void registerBuiltWindows(WindowRegistry& registry, CallerIdStation& station) {
  registry.addModal("TFormLogoZOR", modal<TFormLogoZOR>());
  registry.addModal("TFormPass", [](QWidget* owner, AppContext& context) {
    TFormPass window(context.dataLogFolder(), owner);
    return window.exec();
  });
  registry.addModal("TFormServer", modal<TFormServer>());
  registry.addModal("TFormCIDsetup", modal<TFormCIDsetup>());
  registry.addModal("TFormBackDiskette", [](QWidget* owner, AppContext& context) {
    TFormBackDiskette window(
        context, [] { return CheckPassword(false, true); }, owner);
    window.TableNames = data::backupTables();
    return window.exec();
  });
  registry.setDatePicker(pickDate);
  registry.addLongLived("TFormDRCIDLOG", [&station](QWidget*, AppContext& context) {
    auto* log = new TFormDRCIDLOG(context);
    station.setLogWindow([log] { log->ShowLastRow(); }, [log] { log->ShowOrRefresh(); });
    return log;
  });
}
