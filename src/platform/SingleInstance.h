// The single-instance guard "TOLBEK": one running program per user and PC.
// It is a lock on a file in the user's runtime folder ($XDG_RUNTIME_DIR, else
// /tmp), which the kernel frees when the process ends, even after a crash.
#pragma once

#include <string>

class SingleInstanceGuard {
 public:
  explicit SingleInstanceGuard(const std::string& name = "TOLBEK");
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // True when this process holds the guard.
  bool acquired() const { return fd_ >= 0; }
  // True only when another process of this user holds the guard; a lock
  // file that cannot be made (a folder that refuses it) stops nobody.
  bool anotherHolds() const { return anotherHolds_; }

 private:
  int fd_ = -1;
  bool anotherHolds_ = false;
};
