// Who gets a place among the table server's connections waiting for their
// log-in when the places run out: a new connection still gets in by closing
// the oldest waiting connection of the address that holds the most, so that
// a party holding many addresses cannot shut a PC out; an address never
// holds more than its share; and the office's own PCs (addresses that
// logged in within the last day) keep places of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace xb::served {

class WaitingRoom {
 public:
  using Clock = std::chrono::steady_clock;
  // An address that logged in this recently is the office's own.
  static constexpr std::chrono::hours kKnownFor{24};

  struct Places {
    int connections = 200;  // connections at once, waiting or logged in
    int waiting = 100;      // waiting places anyone may take
    int reserved = 50;      // more waiting places only known addresses take
    int perAddress = 4;     // waiting connections of one address
  };
  // A connection waiting for its log-in, oldest first.
  struct Waiting {
    std::string address;
    bool known = false;
  };
  enum class Verdict { Admit, AdmitClosingOne, Refuse };
  struct Decision {
    Verdict verdict = Verdict::Admit;
    size_t closing = 0;  // AdmitClosingOne: the index in `waiting` to close
  };

  // Where a new connection from `address` goes, with `open` connections
  // open now of which `waiting` (oldest first) wait for their log-in.
  Decision admit(const Places& places, int open, const std::vector<Waiting>& waiting,
                 const std::string& address, Clock::time_point now);

  // A log-in accepted from `address` at `now`: it is known for a day.
  void loggedIn(const std::string& address, Clock::time_point now);
  bool known(const std::string& address, Clock::time_point now);

 private:
  std::mutex mutex_;
  std::map<std::string, Clock::time_point> known_;
};

}  // namespace xb::served
