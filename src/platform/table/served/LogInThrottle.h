// Slows down the guessing of the table server's password: every refused
// log-in from an address holds back that address's next refusal longer.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace xb::served {

class LogInThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // The first refusal waits kFirstWait, each further one twice as long, up
  // to kLongestWait; an address quiet for kForgetAfter starts afresh.
  static constexpr std::chrono::milliseconds kFirstWait{250};
  static constexpr std::chrono::milliseconds kLongestWait{10000};
  static constexpr std::chrono::minutes kForgetAfter{10};

  // Notes a refused log-in from `address` at `now`: how long its refusal is
  // held back, and (in *count) how many refusals that address has had.
  std::chrono::milliseconds refused(const std::string& address, Clock::time_point now,
                                    int* count = nullptr);
  // A log-in accepted from `address`: its refusals are forgotten.
  void accepted(const std::string& address);

 private:
  struct Record {
    int refusals = 0;
    Clock::time_point last;
  };
  std::mutex mutex_;
  std::map<std::string, Record> records_;
};

}  // namespace xb::served
