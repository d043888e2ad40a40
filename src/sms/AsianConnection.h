// One connection to the TCP text service, signal driven on the user-interface
// thread: open() starts the connect and returns; connected(), lineReceived(),
// closedByServer() and failed() follow from the event loop. No call waits in
// a nested event loop, so a window's stop (abort()) ends a connect at once.
// Received bytes are cut into lines by the protocol's ReplySplitter.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

#include "sms/AsianProtocol.h"

class QTcpSocket;

namespace sms {

class AsianConnection : public QObject {
  Q_OBJECT
 public:
  explicit AsianConnection(QObject* parent = nullptr);
  ~AsianConnection() override;

  // Starts connecting to host:port. An empty host fails at once (queued).
  // REQUIRES: not connected or connecting.
  void open(const QString& host, uint16_t port);
  bool isConnected() const;
  bool isConnecting() const;

  // Writes the request and hands it to the system at once. False when not
  // connected, when the socket refuses the bytes, or when the connection
  // turns out to be gone while writing.
  bool send(const std::string& request);

  // Ends a pending connect or the connection at once with a reset, as a
  // close with linger 0 does. Emits nothing.
  void abort();

 signals:
  void connected();
  // One reply line (without its LF), in arrival order.
  void lineReceived(const std::string& line);
  // The server closed a connection that was up.
  void closedByServer();
  // The connect failed or the socket reported an error; the connection is
  // then closed.
  void failed();

 private:
  QTcpSocket* socket_;
  asian::ReplySplitter splitter_;
  bool aborting_ = false;
};

}  // namespace sms
