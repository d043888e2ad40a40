// The application context; see AppContext.h.
#include "common/AppContext.h"

#include <utility>

#include "platform/Paths.h"

// Gathers what one run shares. The data folder's text is read once, and both its local path and
// the role derive from that one text, so the two cannot disagree.
Clock systemClock() {
  return [] { return QDateTime::currentDateTime(); };
}

AppFolders resolveAppFolders() {
  AppFolders f;
  f.program = paths::programFolder();
  f.programLog = paths::programLogFolder();
  f.dataText = paths::dataFolderText();
  f.data = paths::localPathOf(f.dataText);
  f.dataLog = paths::resolve(f.data, "LOG");
  return f;
}

// Reads folders_, not the moved-from parameter, so folders_ must stay declared before role_.
AppContext::AppContext(AppFolders folders, Clock clock, QObject* parent)
    : QObject(parent),
      folders_(std::move(folders)),
      clock_(std::move(clock)),
      role_(pcRoleOf(folders_.dataText)) {}

void AppContext::setOperatingDate(const std::string& date) {
  if (date == operatingDate_) return;
  operatingDate_ = date;
  emit operatingDateChanged(operatingDate_);
}
