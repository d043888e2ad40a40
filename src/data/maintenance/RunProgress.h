// What a maintenance run (backup, restore, checks) tells its window as it
// goes: the overall gauge, and the file label with its gauge. The window
// repaints on each call; a test records them or ignores them.
#pragma once

#include <QString>

namespace data {

class RunProgress {
 public:
  virtual ~RunProgress() = default;
  // The overall gauge: `position` of `maximum`.
  virtual void overall(int position, int maximum) = 0;
  // The file label and the file gauge (0..100).
  virtual void file(const QString& label, int percent) = 0;
  // Something the office must read before the run's own result (another
  // run's cut-off switch this one finished first).
  virtual void notice(const QString& text) { (void)text; }
};

// For runs nobody watches.
class SilentProgress final : public RunProgress {
 public:
  void overall(int, int) override {}
  void file(const QString&, int) override {}
};

}  // namespace data
