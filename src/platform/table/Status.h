// Result of every table-engine call that can fail: a code and a Korean
// message for the operator. Windows turn a failed Status into a message box
// at their edge; the engine never shows anything itself. The table engine's
// messages name the file they are about (Table.h).
#pragma once

#include <QString>
#include <utility>

namespace xb {

enum class StatusCode {
  Ok,
  NotFound,         // a file, field or tag that does not exist
  Corrupt,          // a file whose bytes do not decode
  IoError,          // read, write, rename or disk-full failures
  LockBusy,         // a record or table lock not granted within the time-out
  NotExclusive,     // an exclusive open refused, or an operation needing it
  BadExpression,    // a key, condition or filter that does not parse or evaluate
  InvalidArgument,  // a value that does not fit its field, a bad layout, ...
  NotOpen           // a call on a Table that is not open
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status ok() { return {}; }
  static Status error(StatusCode code, QString message) { return Status(code, std::move(message)); }

  bool isOk() const { return code_ == StatusCode::Ok; }
  explicit operator bool() const { return isOk(); }
  StatusCode code() const { return code_; }
  // Korean text for the operator; empty when ok.
  const QString& message() const { return message_; }

 private:
  Status(StatusCode code, QString message) : code_(code), message_(std::move(message)) {}
  StatusCode code_ = StatusCode::Ok;
  QString message_;
};

}  // namespace xb
