// The choice of a waiting place; see WaitingRoom.h.
#include "platform/table/served/WaitingRoom.h"

#include <algorithm>
#include <optional>

namespace xb::served {

namespace {

// Addresses remembered at most: many addresses logging in cannot grow the
// map without end.
constexpr size_t kMostKnown = 4096;

// The oldest waiting connection of the address holding the most waiting
// connections among those `eligible` (ties: the address whose oldest came
// first); none when no connection is eligible.
template <class Eligible>
std::optional<size_t> oldestOfTheMost(const std::vector<WaitingRoom::Waiting>& waiting,
                                      Eligible eligible) {
  std::map<std::string, std::pair<int, size_t>> held;  // count, oldest index
  for (size_t i = 0; i < waiting.size(); ++i) {
    if (!eligible(waiting[i])) continue;
    auto [it, added] = held.try_emplace(waiting[i].address, 0, i);
    ++it->second.first;
  }
  std::optional<std::pair<int, size_t>> most;
  for (const auto& [address, entry] : held) {
    if (!most || entry.first > most->first ||
        (entry.first == most->first && entry.second < most->second))
      most = entry;
  }
  if (!most) return std::nullopt;
  return most->second;
}

}  // namespace

WaitingRoom::Decision WaitingRoom::admit(const Places& places, int open,
                                         const std::vector<Waiting>& waiting,
                                         const std::string& address, Clock::time_point now) {
  const bool newcomerKnown = known(address, now);
  const auto here = std::count_if(waiting.begin(), waiting.end(),
                                  [&](const Waiting& w) { return w.address == address; });
  if (here >= places.perAddress) return {Verdict::Refuse, 0};
  const int room = places.waiting + (newcomerKnown ? places.reserved : 0);
  if (open < places.connections && int(waiting.size()) < room) return {Verdict::Admit, 0};
  // Full: a place is taken from a stranger; a known newcomer may take one
  // from another known address that holds more than it would.
  std::optional<size_t> closing =
      oldestOfTheMost(waiting, [](const Waiting& w) { return !w.known; });
  if (!closing && newcomerKnown) {
    closing = oldestOfTheMost(waiting, [&](const Waiting& w) { return w.address != address; });
    if (closing) {
      const auto theirs = std::count_if(waiting.begin(), waiting.end(), [&](const Waiting& w) {
        return w.address == waiting[*closing].address;
      });
      if (theirs <= here + 1) closing.reset();
    }
  }
  if (!closing) return {Verdict::Refuse, 0};
  return {Verdict::AdmitClosingOne, *closing};
}

void WaitingRoom::loggedIn(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (known_.size() >= kMostKnown && !known_.count(address)) {
    std::erase_if(known_, [now](const auto& entry) { return now - entry.second > kKnownFor; });
    if (known_.size() >= kMostKnown) {
      known_.erase(std::min_element(known_.begin(), known_.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      }));
    }
  }
  known_[address] = now;
}

bool WaitingRoom::known(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto it = known_.find(address);
  return it != known_.end() && now - it->second <= kKnownFor;
}

}  // namespace xb::served
