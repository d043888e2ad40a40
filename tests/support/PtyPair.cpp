// The socat pseudo-terminal pair; see PtyPair.h.
#include "PtyPair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QStringList>

// Runs socat to join two pseudo-terminals and feeds bytes into one of them. start() takes the
// device names from socat's stderr in printed order, portEnd first, and succeeds only once the
// transfer loop is reported too. write() opens boxEnd by name, so start() must have succeeded
// before it.
bool PtyPair::start() {
  socat.setReadChannel(QProcess::StandardError);
  socat.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
  if (!socat.waitForStarted(5000)) return false;
  QString err;
  QRegularExpression pty("PTY is (/dev/pts/\\d+)");
  while (socat.waitForReadyRead(5000) || socat.bytesAvailable()) {
    // Output is accumulated because a message may arrive split over several reads.
    err += QString::fromLocal8Bit(socat.readAllStandardError());
    auto it = pty.globalMatch(err);
    QStringList found;
    while (it.hasNext()) found << it.next().captured(1);
    if (found.size() >= 2 && err.contains("starting data transfer loop")) {
      portEnd = found[0];
      boxEnd = found[1];
      return true;
    }
  }
  return false;
}

void PtyPair::write(const std::string& bytes) const {
  int fd = ::open(boxEnd.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
}

PtyPair::~PtyPair() {
  socat.kill();
  socat.waitForFinished(3000);
}
