// Caller-ID log clean-up; see CidLogCleanup.h.
#include "shell/CidLogCleanup.h"

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

xb::Status removeOtherDays(xb::Table& log, const std::string& operatingDate, uint32_t* removed) {
  *removed = 0;
  if (xb::Status s = log.goTop(); !s) return s;
  while (!log.eof()) {
    if (log.getTrimmed("DATE") != operatingDate) {
      xb::RowEdit edit(log);
      // A row another PC deleted while we walked is gone already; one it
      // moved to the operating date stays (the lock re-read it).
      if (!edit.ok() && !log.deleted()) return edit.status();
      if (edit.ok() && log.getTrimmed("DATE") != operatingDate) {
        if (xb::Status s = edit.remove(); !s) return s;
        ++*removed;
      }
    }
    if (xb::Status s = log.skip(1); !s) return s;
  }
  return xb::Status::ok();
}
