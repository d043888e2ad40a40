// UDP sender and listener of the call relay.
#include "dispatch/callerid/CallRelay.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

// Carries a call between PCs as one small UDP datagram. The sender needs NetInit and then
// NetOpenSocket before relayCall, which resets the shared buffer, appends to it and sends it. The
// listener checks the two leading bytes and runs its callback without passing the number on.
std::string relayDatagram(std::string_view number) {
  // The length is given because the literal starts with a zero byte, which would otherwise end it
  // at once.
  std::string datagram("\x00\xFF", 2);
  datagram.append(number);
  return datagram;
}

bool isRelayDatagram(std::string_view datagram) {
  return datagram.size() >= 2 && datagram[0] == '\x00' && datagram[1] == '\xFF';
}

CallRelaySender::CallRelaySender() = default;
CallRelaySender::~CallRelaySender() { NetClose(); }

bool CallRelaySender::NetInit() {
  NetClose();
  initialised_ = true;
  buffer_.assign(1, '\0');
  buffer_.reserve(kRelayBufferSize);
  return true;
}

bool CallRelaySender::NetOpenSocket(quint16 port) {
  // The old socket goes first so that its port can be bound again; a failed bind leaves none.
  socket_.reset();
  auto socket = std::make_unique<QUdpSocket>();
  if (!socket->bind(QHostAddress::AnyIPv4, port)) return false;
  socket_ = std::move(socket);
  return true;
}

void CallRelaySender::NetResetBuffer() { buffer_.assign(1, '\0'); }

bool CallRelaySender::NetAppend(std::string_view bytes) {
  if (!initialised_ || !socket_ || bytes.empty()) return false;
  // The total must stay below the limit: behind the one kind byte 65505 bytes fit and 65506 are
  // refused.
  if (buffer_.size() + bytes.size() >= size_t(kRelayBufferSize)) return false;
  buffer_.append(bytes);
  return true;
}

qint64 CallRelaySender::NetSend(const QHostAddress& address, quint16 port) {
  if (!initialised_ || !socket_) return 0;
  buffer_[0] = '\0';
  QHostAddress target = address.isNull() ? QHostAddress(QHostAddress::Broadcast) : address;
  qint64 sent = socket_->writeDatagram(buffer_.data(), qint64(buffer_.size()), target, port);
  return sent < 0 ? 0 : sent;
}

void CallRelaySender::NetClose() {
  if (!initialised_) return;
  socket_.reset();
  buffer_.clear();
  initialised_ = false;
}

qint64 CallRelaySender::relayCall(std::string_view number, const QHostAddress& address,
                                  quint16 port) {
  NetResetBuffer();
  // For a withheld number the 0xFF keeps the payload from being empty, which NetAppend would
  // refuse. "0212345678" goes out as 1 + 1 + 10 = 12 bytes.
  std::string payload("\xFF", 1);
  payload.append(number);
  if (!NetAppend(payload)) return 0;
  return NetSend(address, port);
}

CallRelayListener::CallRelayListener(std::function<void()> onCall, QObject* parent)
    : QObject(parent), onCall_(std::move(onCall)) {}

CallRelayListener::~CallRelayListener() = default;

bool CallRelayListener::start(quint16 port) {
  stop();
  auto socket = std::make_unique<QUdpSocket>();
  if (!socket->bind(QHostAddress::AnyIPv4, port,
                    QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
    return false;
  socket_ = std::move(socket);
  connect(socket_.get(), &QUdpSocket::readyRead, this, &CallRelayListener::readPending);
  return true;
}

void CallRelayListener::stop() { socket_.reset(); }

bool CallRelayListener::isListening() const { return socket_ != nullptr; }

void CallRelayListener::readPending() {
  // Reads until none is waiting, since one signal can stand for several datagrams.
  while (socket_ && socket_->hasPendingDatagrams()) {
    QNetworkDatagram datagram = socket_->receiveDatagram();
    QByteArray data = datagram.data();
    if (isRelayDatagram(std::string_view(data.constData(), data.size()))) onCall_();
  }
}
