// The TCP text service's socket.
#include "sms/AsianConnection.h"

#include <QTcpSocket>
#include <QTimer>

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
    emit failed();
  });
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    if (!aborting_) emit closedByServer();
  });
}

AsianConnection::~AsianConnection() { abort(); }

void AsianConnection::open(const QString& host, uint16_t port) {
  splitter_ = {};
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
  if (!isConnected()) return false;
  if (socket_->write(request.data(), qint64(request.size())) != qint64(request.size()))
    return false;
  // Hand the bytes to the system now, as the service's clients always did:
  // a window closing right after a send must not drop them, and a
  // connection the server has reset is noticed at the next write.
  socket_->flush();
  return isConnected();
}

void AsianConnection::abort() {
  aborting_ = true;
  socket_->abort();
  aborting_ = false;
}

}  // namespace sms
