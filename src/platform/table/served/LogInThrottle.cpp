// Refused log-ins per address; see LogInThrottle.h.
#include "platform/table/served/LogInThrottle.h"

#include <algorithm>

namespace xb::served {

namespace {

// Addresses remembered at most: a flood from many addresses cannot grow
// the map without end.
constexpr size_t kMostAddresses = 4096;

}  // namespace

std::chrono::milliseconds LogInThrottle::refused(const std::string& address, Clock::time_point now,
                                                 int* count) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (records_.size() >= kMostAddresses) {
    std::erase_if(records_,
                  [now](const auto& entry) { return now - entry.second.last > kForgetAfter; });
    if (records_.size() >= kMostAddresses) records_.erase(records_.begin());
  }
  Record& r = records_[address];
  if (now - r.last > kForgetAfter) r.refusals = 0;
  r.refusals = std::min(r.refusals + 1, 1000);
  r.last = now;
  if (count) *count = r.refusals;
  const int doublings = std::min(r.refusals - 1, 16);
  return std::min(kLongestWait, kFirstWait * (int64_t(1) << doublings));
}

void LogInThrottle::accepted(const std::string& address) {
  std::lock_guard<std::mutex> hold(mutex_);
  records_.erase(address);
}

}  // namespace xb::served
