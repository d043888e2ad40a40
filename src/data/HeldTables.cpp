// All-or-none table locks; see HeldTables.h.
#include "data/HeldTables.h"

#include <thread>

namespace fs = std::filesystem;

namespace data {

namespace {

// The engine's lock wait applies to the whole process; a try takes a short
// one and puts the office's setting back.
class LockWait {
 public:
  // The old wait is read in the initializer, before the body overwrites it; in the other order the
  // destructor would put back the short one.
  explicit LockWait(std::chrono::milliseconds wait) : old_(xb::lockTimeout()) {
    xb::setLockTimeout(wait);
  }
  ~LockWait() { xb::setLockTimeout(old_); }

 private:
  std::chrono::milliseconds old_;
};

xb::Status busy(const fs::path& table) {
  return xb::Status::error(xb::StatusCode::LockBusy,
                           QStringLiteral("다른 사용자가 사용중인 자료입니다: ") +
                               QString::fromStdString(table.filename().string()));
}

}  // namespace

HeldTables::~HeldTables() { release(); }

// Runs after every failed round and again from the destructor; once the list is empty a repeated
// call does nothing.
void HeldTables::release() {
  for (auto& table : held_) {
    (void)table->unlock();
    table->close();
  }
  held_.clear();
}

xb::Status HeldTables::hold(const std::vector<fs::path>& tables, std::chrono::milliseconds patience,
                            std::chrono::milliseconds perTry) {
  release();
  // The deadline is looked at only after a failed round, so a patience of zero still gets one full
  // try.
  auto deadline = std::chrono::steady_clock::now() + patience;
  LockWait wait(perTry);
  for (;;) {
    xb::Status failure = xb::Status::ok();
    for (const fs::path& dbf : tables) {
      auto table = std::make_unique<xb::Table>();
      xb::Status s = table->open(dbf);
      if (s.code() == xb::StatusCode::NotExclusive) {
        failure = busy(dbf);
        break;
      }
      if (!s) continue;
      if (!table->lockTable()) {
        failure = busy(dbf);
        break;
      }
      held_.push_back(std::move(table));
    }
    // No busy table ended the round, so held_ keeps its locks past this return; an empty list also
    // succeeds, with nothing held.
    if (failure.isOk()) return failure;
    release();
    if (std::chrono::steady_clock::now() >= deadline) return failure;
    std::this_thread::sleep_for(perTry);
  }
}

}  // namespace data
