// The call relay on loopback: datagram bytes, buffer limit, listener rules.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "dispatch/callerid/CallRelay.h"

namespace {

// A receiving socket on a free loopback port.
struct Receiver {
  QUdpSocket socket;
  Receiver() { EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0)); }
  quint16 port() const { return socket.localPort(); }
  QByteArray next() {
    for (int i = 0; i < 200 && !socket.hasPendingDatagrams(); ++i) QTest::qWait(10);
    if (!socket.hasPendingDatagrams()) return "<none>";
    QByteArray data(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(data.data(), data.size());
    return data;
  }
};

TEST(CallRelaySender, SendsKindByteMarkAndNumber) {
  Receiver receiver;
  CallRelaySender sender;
  ASSERT_TRUE(sender.NetInit());
  ASSERT_TRUE(sender.NetOpenSocket(0));
  // The result is the number of bytes sent: two for the mark and ten digits make 12.
  EXPECT_EQ(sender.relayCall("0312345678", QHostAddress::LocalHost, receiver.port()), 12);
  // The length is given because the data starts with a zero byte. The literal is split because
  // \xFF would otherwise take the following digits into its escape.
  EXPECT_EQ(receiver.next(), QByteArray("\x00\xFF"
                                        "0312345678",
                                        12));
  // A withheld call is the two bytes alone.
  EXPECT_EQ(sender.relayCall("", QHostAddress::LocalHost, receiver.port()), 2);
  EXPECT_EQ(receiver.next(), QByteArray("\x00\xFF", 2));
}

TEST(CallRelaySender, RefusesWhatTheBufferCannotHold) {
  CallRelaySender sender;
  // The calls have a fixed order: NetInit, then NetOpenSocket, then NetAppend. Before both have
  // succeeded nothing is accepted and a relay reports 0 bytes.
  EXPECT_FALSE(sender.NetAppend("1"));  // not initialised
  ASSERT_TRUE(sender.NetInit());
  EXPECT_FALSE(sender.NetAppend("1"));  // no socket yet
  EXPECT_EQ(sender.relayCall("1", QHostAddress::LocalHost, 9), 0);
  ASSERT_TRUE(sender.NetOpenSocket(0));
  EXPECT_FALSE(sender.NetAppend(""));
  EXPECT_FALSE(sender.NetAppend(std::string(65506, 'x')));  // 1 + 65506 reaches the limit
  // With the kind byte this makes 65506, one below the limit. One more character would reach
  // 65507, so the next append is refused until the buffer is reset.
  EXPECT_TRUE(sender.NetAppend(std::string(65505, 'x')));
  EXPECT_FALSE(sender.NetAppend("y"));
  sender.NetResetBuffer();
  EXPECT_TRUE(sender.NetAppend("y"));
  sender.NetClose();
  // The buffer still held a y when the socket was closed, yet nothing is sent.
  EXPECT_EQ(sender.NetSend(QHostAddress::LocalHost, 9), 0);
}

TEST(CallRelayListener, ActsOnlyOnRelayDatagrams) {
  int calls = 0;
  CallRelayListener listener([&calls] { ++calls; });
  QUdpSocket probe;
  ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
  quint16 port = probe.localPort();
  // The probe served to find a free port. It must be closed before the listener can bind the same
  // one.
  probe.close();
  ASSERT_TRUE(listener.start(port));

  QUdpSocket out;
  struct Datagram {
    QByteArray bytes;
    int calls;
  };
  const Datagram datagrams[] = {
      {QByteArray("\x00\xFF"
                  "0212345678",
                  12),
       1},
      {QByteArray("\x00\xFF", 2), 1},
      {QByteArray("\x00\xFE"
                  "02",
                  4),
       0},
      {QByteArray("\x01\xFF"
                  "02",
                  4),
       0},
      {QByteArray("\xFF", 1), 0},
      {QByteArray(), 0},
  };
  for (const Datagram& d : datagrams) {
    calls = 0;
    out.writeDatagram(d.bytes, QHostAddress::LocalHost, port);
    // A relay datagram is followed by a marker so the wait has an end.
    out.writeDatagram(QByteArray("\x00\xFF", 2), QHostAddress::LocalHost, port);
    // The marker adds one call to the expected count: a refused datagram must end at 1 and an
    // accepted one at 2.
    for (int i = 0; i < 200 && calls < d.calls + 1; ++i) QTest::qWait(10);
    // A short extra wait, so that a surplus call arriving late is still counted.
    QTest::qWait(20);
    EXPECT_EQ(calls, d.calls + 1) << d.bytes.toHex().toStdString();
  }
}

TEST(CallRelay, DatagramRule) {
  EXPECT_EQ(relayDatagram("02"), std::string("\x00\xFF"
                                             "02",
                                             4));
  EXPECT_TRUE(isRelayDatagram(std::string("\x00\xFF", 2)));
  // One byte is too short for the two-byte mark.
  EXPECT_FALSE(isRelayDatagram(std::string("\x00", 1)));
  EXPECT_FALSE(isRelayDatagram(std::string("\x05\xFF", 2)));
}

}  // namespace
