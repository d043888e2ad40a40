// The TCP text service's socket.
#include "sms/asian/AsianConnection.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>

namespace sms {

AsianConnection::AsianConnection(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::connected, this, &AsianConnection::connected);
  connect(socket_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray bytes = socket_->readAll();
    splitter_.feed(std::string_view(bytes.constData(), size_t(bytes.size())),
                   [this](std::string_view line) { emit lineReceived(std::string(line)); });
  });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The server's close is told by disconnected().
    if (aborting_ || error == QAbstractSocket::RemoteHostClosedError) return;
    socket_->abort();
    tell(&AsianConnection::failed);
  });
  // The socket's descriptor is still open while it is closing: the last
  // moment to learn what the service acknowledged.
  connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
    if (state == QAbstractSocket::ClosingState) noteAcknowledged();
  });
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    if (!aborting_) tell(&AsianConnection::closedByServer);
  });
}

void AsianConnection::tell(void (AsianConnection::*signal)()) {
  if (!sending_) {
    emit(this->*signal)();
    return;
  }
  QTimer::singleShot(0, this, [this, signal, aborts = aborts_] {
    if (aborts == aborts_) emit(this->*signal)();
  });
}

AsianConnection::~AsianConnection() { abort(); }

void AsianConnection::open(const QString& host, uint16_t port) {
  splitter_ = {};
  written_ = acknowledged_ = 0;
  if (host.isEmpty()) {
    QTimer::singleShot(0, this, &AsianConnection::failed);
    return;
  }
  socket_->connectToHost(host, port);
}

bool AsianConnection::isConnected() const {
  return socket_->state() == QAbstractSocket::ConnectedState;
}

bool AsianConnection::isConnecting() const {
  return socket_->state() == QAbstractSocket::HostLookupState ||
         socket_->state() == QAbstractSocket::ConnectingState;
}

bool AsianConnection::send(const std::string& request) {
  if (link() == Link::Gone) return false;
  sending_ = true;
  const bool written =
      socket_->write(request.data(), qint64(request.size())) == qint64(request.size());
  if (written) {
    written_ += request.size();
    // Hand the bytes to the system now, as the service's clients always
    // did: a window closing right after a send must not drop them.
    socket_->flush();
  }
  sending_ = false;
  return written;
}

AsianConnection::Link AsianConnection::link() {
  if (!isConnected()) return Link::Gone;
  // The socket's own state changes only when the event loop reads; the
  // system already knows of a close or a reset the server sent.
  char byte;
  const ssize_t peeked =
      ::recv(int(socket_->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (peeked == 0) {
    noteAcknowledged();
    return Link::Gone;
  }
  if (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Link::Gone;
  if (peeked > 0 || socket_->bytesToWrite() > 0 || socket_->bytesAvailable() > 0)
    return Link::Busy;
  return Link::Ready;
}

uint64_t AsianConnection::bytesAcknowledged() {
  if (isConnected()) noteAcknowledged();
  return acknowledged_;
}

void AsianConnection::noteAcknowledged() {
  if (aborting_) return;
  const int fd = int(socket_->socketDescriptor());
  // A reset empties the queue of unacknowledged bytes without their having
  // arrived: only an open connection, or one the server closed in order,
  // tells what was acknowledged.
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
      (info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_CLOSE_WAIT))
    return;
  int unacknowledged = 0;
  if (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0) return;
  const uint64_t pending = uint64_t(socket_->bytesToWrite()) + uint64_t(std::max(unacknowledged, 0));
  if (pending <= written_) acknowledged_ = std::max(acknowledged_, written_ - pending);
}

void AsianConnection::abort() {
  ++aborts_;
  aborting_ = true;
  socket_->abort();
  aborting_ = false;
}

}  // namespace sms
