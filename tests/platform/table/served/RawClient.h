// A client of the table server that speaks raw frames, for the tests of
// what the server does with a connection whatever it sends.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "ServedFixture.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/Socket.h"

namespace servedtest {

using xb::served::Op;

inline std::string frame(const QByteArray& body) {
  return xb::served::frameHeader(uint32_t(body.size())) + body.toStdString();
}

inline std::string request(Op op, std::vector<xb::served::Arg> args, uint32_t cursor = 0) {
  return frame(xb::served::encodeRequest({op, cursor, 0, std::move(args)}));
}

// A connection that speaks raw frames.
class RawClient {
 public:
  // `from`: the loopback address it comes from (any of 127.0.0.0/8).
  explicit RawClient(int port, const char* from = nullptr)
      : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (from) {
      sockaddr_in own{};
      own.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &own.sin_addr);
      EXPECT_EQ(::bind(socket_.fd(), reinterpret_cast<sockaddr*>(&own), sizeof own), 0) << from;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(socket_.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(::send(socket_.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
              ssize_t(bytes.size()));
  }
  void endWriting() { ::shutdown(socket_.fd(), SHUT_WR); }
  // Asks for the challenge and answers it as `user` with `password`; the
  // log-in's reply is left to read.
  void logIn(const std::string& password = servedtest::kPassword,
             const std::string& user = "SYSDBA") {
    send(request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)}));
    std::optional<xb::served::Reply> challenge = reply();
    ASSERT_TRUE(challenge && challenge->code == xb::StatusCode::Ok);
    send(request(Op::LogIn, {int64_t(xb::kServerProtocolVersion), user,
                             xb::served::answerChallenge(password, *challenge, user)}));
  }
  // Logs in and expects to be let in.
  void logInRight() {
    logIn();
    std::optional<xb::served::Reply> r = reply();
    ASSERT_TRUE(r && r->code == xb::StatusCode::Ok);
  }
  int fd() const { return socket_.fd(); }
  // The next reply; nullopt when the server closed instead.
  std::optional<xb::served::Reply> reply() {
    std::string body;
    if (xb::served::readFrame(socket_.fd(), xb::served::kMaxFrameBytes, std::chrono::seconds(5),
                              &body) != xb::served::FrameRead::Ok) {
      return std::nullopt;
    }
    xb::served::Reply r;
    std::string why;
    EXPECT_TRUE(xb::served::decodeReply(body, &r, &why)) << why;
    return r;
  }
  // The server closed its end (within a few seconds).
  bool closedByServer() {
    pollfd p{socket_.fd(), POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return false;
    char c;
    return ::recv(socket_.fd(), &c, 1, 0) <= 0;
  }
  // Ends the connection with a reset, as a crashed PC's stack would.
  void reset() {
    linger l{1, 0};
    ::setsockopt(socket_.fd(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    socket_.close();
  }

 private:
  xb::served::Socket socket_;
};

}  // namespace servedtest
