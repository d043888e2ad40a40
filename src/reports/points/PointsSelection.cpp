// Report 39's marking and the referrals' trips.
#include "reports/points/PointsSelection.h"

#include <vector>

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace reports {

bool PointsCriterion::holds(int64_t points) const {
  switch (kind) {
    case Kind::AtLeast:
      return points >= low;
    case Kind::Between:
      return points >= low && points <= high;
    case Kind::All:
      return true;
  }
  return false;
}

xb::Status markPointsRows(xb::Table& statistics, const PointsCriterion& criterion,
                          const std::string& token, const std::function<void(uint32_t)>& progress,
                          uint32_t* marked) {
  *marked = 0;
  // The rows are chosen first: marking changes SLM99, which an order's key
  // may hold, and a walk over a changing key skips rows.
  std::vector<uint32_t> chosen;
  uint32_t position = 0;
  xb::Status status = statistics.goTop();
  while (status && !statistics.eof()) {
    if (progress) progress(++position);
    if (criterion.holds(statistics.getInt("DRS05"))) chosen.push_back(statistics.recNo());
    status = statistics.skip();
  }
  if (!status) return status;
  for (uint32_t recNo : chosen) {
    if (!(status = statistics.goTo(recNo))) return status;
    if (statistics.deleted()) continue;  // gone meanwhile: nothing to mark
    xb::RowEdit edit(statistics);
    if (!edit.ok()) return edit.status();
    if (!(status = statistics.setString("SLM99", token))) return status;
    if (!(status = edit.commit())) return status;
    ++*marked;
  }
  return statistics.goTop();
}

xb::Status referralTrips(xb::Table& statistics, std::unordered_map<std::string, int64_t>* trips) {
  trips->clear();
  xb::Status status = statistics.goTop();
  while (status && !statistics.eof()) {
    const std::string referrer = statistics.getString("DRS01");
    if (referrer.find_first_not_of(' ') != std::string::npos)
      (*trips)[referrer] += statistics.getInt("DRS07");
    status = statistics.skip();
  }
  return status;
}

}  // namespace reports
