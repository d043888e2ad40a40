// One connection to the TCP text service, signal driven on the user-interface
// thread: open() starts the connect and returns; connected(), lineReceived(),
// closedByServer() and failed() follow from the event loop, never from inside
// send(), and none follows abort(). No call waits in a nested event loop, so
// a window's stop (abort()) ends a connect at once. Received bytes are cut
// into lines by the protocol's ReplySplitter.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

#include "sms/asian/AsianProtocol.h"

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

  // Writes the request and hands it to the system as far as it takes it.
  // False when nothing was written: the connection was gone (see link()) or
  // the socket refused the bytes. True means the bytes left for the
  // service, even when the connection is found gone right after (a service
  // that closes at once may have read them): ask link() afterwards. The
  // service's system took the request once bytesAcknowledged() has passed
  // its last byte; the service itself never confirms a request.
  bool send(const std::string& request);
  // The bytes written since open() and, of them, those the service's
  // system acknowledged: all of them after the server closed in order
  // (it reads every byte it acknowledged before such a close; one leaving
  // bytes unread resets the connection), and after a reset as many as were
  // last seen acknowledged.
  uint64_t bytesWritten() const { return written_; }
  uint64_t bytesAcknowledged();

  // Whether the next request may go out now. Gone: not connected, reset,
  // or the server's close waits among the received bytes. Busy: written
  // bytes wait for the system to take them (the service does not read), or
  // received bytes wait to be read (reading them may show the server's
  // close). Ready otherwise.
  enum class Link { Ready, Busy, Gone };
  Link link();

  // Ends a pending connect or the connection at once with a reset, as a
  // close with linger 0 does. Emits nothing, also of what send() deferred.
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
  // Learns what the service acknowledged while the descriptor is open.
  void noteAcknowledged();
  // Emits `signal` now, or from the event loop when the socket reports
  // inside send(): the caller learns of the end by link() first.
  void tell(void (AsianConnection::*signal)());

  bool aborting_ = false;
  bool sending_ = false;
  // Counts abort() calls: a deferred signal of an aborted connection is
  // dropped.
  uint64_t aborts_ = 0;
  uint64_t written_ = 0;
  uint64_t acknowledged_ = 0;
};

}  // namespace sms
