// All-or-none table locks; see HeldTables.h.
#include "data/maintenance/HeldTables.h"

#include <thread>

namespace fs = std::filesystem;

namespace data {

namespace {

xb::Status busy(const fs::path& table) {
  return xb::Status::error(xb::StatusCode::LockBusy,
                           QStringLiteral("다른 사용자가 사용중인 자료입니다: ") +
                               QString::fromStdString(table.filename().string()));
}

}  // namespace

HeldTables::~HeldTables() { release(); }

void HeldTables::release() {
  held_.clear();  // each FileHold lets go as it ends
}

xb::Status HeldTables::hold(const std::vector<fs::path>& tables, std::chrono::milliseconds patience,
                            std::chrono::milliseconds perTry) {
  // A repeated call starts from nothing, so held_ has only tables of the current attempt.
  release();
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    xb::Status failure = xb::Status::ok();
    for (const fs::path& dbf : tables) {
      auto table = std::make_unique<FileHold>();
      xb::Status s = table->hold(dbf, false);
      if (s.code() == xb::StatusCode::NotExclusive) {
        failure = busy(dbf);
        break;
      }
      if (!s) continue;
      if (!table->lockRows(perTry)) {
        failure = busy(dbf);
        break;
      }
      // Only a table with both its open lock and its row lock gets in; one refused by lockRows()
      // is let go as the local pointer ends at the break.
      held_.push_back(std::move(table));
    }
    if (failure.isOk()) return failure;
    release();
    // Tested only after a failed pass, so a patience of 0 still gives one full try, and a pass
    // under way is not cut short when the time runs out.
    if (std::chrono::steady_clock::now() >= deadline) return failure;
    std::this_thread::sleep_for(perTry);
  }
}

}  // namespace data
