// Caller-ID log clean-up; see CidLogCleanup.h.
#include "shell/CidLogCleanup.h"

#include "platform/table/Table.h"

xb::Status removeOtherDays(xb::Table& log, const std::string& operatingDate, uint32_t* removed) {
  *removed = 0;
  if (xb::Status s = log.goTop(); !s) return s;
  while (!log.eof()) {
    if (log.getTrimmed("DATE") != operatingDate) {
      if (xb::Status s = log.lock(); !s) return s;
      xb::Status s = log.deleteRecord();
      xb::Status u = log.unlock();
      if (!s) return s;
      if (!u) return u;
      if (xb::Status c = log.commit(); !c) return c;
      ++*removed;
    }
    if (xb::Status s = log.skip(1); !s) return s;
  }
  return xb::Status::ok();
}
