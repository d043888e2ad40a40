// A socat pseudo-terminal pair for tests of serial-port code: the
// caller-ID box writes to one end, the port under test opens the other.
// socat runs until the pair is destroyed.
#pragma once

#include <QProcess>
#include <QString>
#include <string>

struct PtyPair {
  QProcess socat;
  QString portEnd, boxEnd;
  // Starts socat and waits until both ends exist; false when socat is
  // missing or does not come up (callers skip the test then).
  bool start();
  // Writes `bytes` as the box would, in one write (a test assertion fails
  // when the end cannot be opened or takes fewer bytes).
  void write(const std::string& bytes) const;
  ~PtyPair();
};
