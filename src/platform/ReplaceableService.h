// A process-wide service that tests replace with a scripted one (message
// boxes, printers, print windows): the one in use is made as `Default` on
// first use.
#pragma once

#include <memory>
#include <utility>

template <typename Service, typename Default>
class ReplaceableService {
 public:
  static Service& get() { return *slot(); }

  // Puts `next` in use (null puts a fresh `Default` back) and returns the
  // service it replaced.
  static std::unique_ptr<Service> replace(std::unique_ptr<Service> next) {
    std::unique_ptr<Service> old = std::move(slot());
    slot() = next ? std::move(next) : std::make_unique<Default>();
    return old;
  }

 private:
  static std::unique_ptr<Service>& slot() {
    static std::unique_ptr<Service> service = std::make_unique<Default>();
    return service;
  }
};
