// The call relay: a PC with caller-ID boxes broadcasts each logged call on
// UDP port 21666 so that the network clients' caller-ID log windows show it.
//
// Datagram: byte 0x00, byte 0xFF, then the caller's number (CP949, trailing
// blanks removed, no terminator; nothing for a withheld call).
#pragma once

#include <QHostAddress>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QUdpSocket;

inline constexpr quint16 kCallRelayPort = 21666;
// The largest UDP payload over IPv4; byte 0 of the buffer is the kind byte.
inline constexpr int kRelayBufferSize = 65507;

// The relay datagram of a call.
std::string relayDatagram(std::string_view number);
// True for a relay datagram: at least two bytes, 0x00 then 0xFF.
bool isRelayDatagram(std::string_view datagram);

// The sending side, one per program.
class CallRelaySender {
 public:
  CallRelaySender();
  ~CallRelaySender();

  // Closes any earlier socket and readies the send buffer. Always true on
  // this platform (there is no socket layer to start).
  bool NetInit();
  // Opens a UDP socket allowed to broadcast, bound to `port` on every local
  // address. False when it cannot be bound; later sends then send nothing.
  bool NetOpenSocket(quint16 port);
  void NetResetBuffer();
  // Appends bytes behind the buffer's content. False (buffer unchanged) when
  // not initialised, without a socket, for no bytes, or when the buffer
  // would reach kRelayBufferSize.
  bool NetAppend(std::string_view bytes);
  // Sends the buffer (kind byte 0x00 first) as one datagram to `address`
  // (the limited broadcast when null) and `port`; answers the bytes sent,
  // 0 when not initialised, without a socket or on a send error.
  qint64 NetSend(const QHostAddress& address, quint16 port);
  void NetClose();

  // One call: reset, append 0xFF and the number, broadcast to
  // `port` (or the given address). Answers the bytes sent.
  qint64 relayCall(std::string_view number, const QHostAddress& address = {},
                   quint16 port = kCallRelayPort);

 private:
  bool initialised_ = false;
  std::unique_ptr<QUdpSocket> socket_;
  std::string buffer_;
};

// The listening side of a network client: calls `onCall` for each relay
// datagram received (the number in it is not used; the log table holds the
// call). Other datagrams are ignored.
class CallRelayListener : public QObject {
  Q_OBJECT
 public:
  explicit CallRelayListener(std::function<void()> onCall, QObject* parent = nullptr);
  ~CallRelayListener() override;

  // Binds `port` on every local address, sharing it with other listeners.
  // False when it cannot be bound.
  bool start(quint16 port = kCallRelayPort);
  void stop();
  bool isListening() const;

 private:
  void readPending();

  std::function<void()> onCall_;
  std::unique_ptr<QUdpSocket> socket_;
};
