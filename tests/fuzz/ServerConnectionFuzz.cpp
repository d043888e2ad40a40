// A running table server on loopback fed whole connections: several at once,
// each sending the input's bytes in parts of any size (frames cut anywhere),
// then closing, half-closing or idling past the log-in limit. Whatever they
// do, the server must stay up, take a real client afterwards and keep no
// connection of theirs.
//
// Input: connections separated by "\n--\n". Each starts with one byte:
//   bits 0-3  the size of the parts its bytes are sent in, minus one
//   bit 4     log in first, as a real client does (challenge and proof)
//   bit 5     read the replies until the server closes (briefly)
//   bit 6     stay connected past the log-in limit before closing
//   bit 7     half-close (no more bytes) instead of closing at once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "FuzzCheck.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/Socket.h"
#include "platform/table/served/TableServer.h"

namespace {

constexpr char kPassword[] = "pw";
constexpr auto kLogInWithin = std::chrono::milliseconds(40);
constexpr size_t kMostConnections = 12;

// The server, started once over a folder with one small table.
xb::TableServer& server() {
  static std::unique_ptr<xb::TableServer> running = [] {
    const std::filesystem::path folder = fuzzFolder() / "served";
    std::filesystem::create_directories(folder);
    xb::setLockTimeout(std::chrono::milliseconds(5));
    fuzzCheck(
        xb::createTable(folder / "T.DBF", {{"NO", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}, 4).isOk(),
        "the table is made");
    xb::TableServerSettings settings;
    settings.folder = folder;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.password = kPassword;
    settings.logInRounds = xb::served::kFewestLogInRounds;
    xb::served::acceptLogInRoundsFrom(settings.logInRounds);
    settings.limits.connections = 16;
    settings.limits.logInWithin = kLogInWithin;
    settings.limits.cursorsPerConnection = 4;
    settings.limits.requestMemory = 1 << 20;
    settings.log = [](const QString&) {};
    auto made = std::make_unique<xb::TableServer>(settings, nullptr);
    fuzzCheck(made->start().isOk(), "the server starts");
    return made;
  }();
  return *running;
}

xb::served::Socket connectToServer() {
  xb::served::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(server().port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) s.close();
  return s;
}

bool sendAll(int fd, std::string_view bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

std::string requestFrame(const xb::served::Request& request) {
  const QByteArray body = xb::served::encodeRequest(request);
  return xb::served::frameHeader(uint32_t(body.size())) + body.toStdString();
}

// Logs in on `fd` as the program does; false when the server refused or
// closed (it may, when the connections from here are at their limit).
bool logIn(int fd) {
  using xb::served::Op;
  std::string body;
  if (!sendAll(fd, requestFrame({Op::Challenge, 0, 0, {int64_t(xb::kServerProtocolVersion)}})) ||
      xb::served::readFrame(fd, 4096, std::chrono::seconds(2), &body) != xb::served::FrameRead::Ok)
    return false;
  xb::served::Reply reply;
  std::string why;
  fuzzCheck(xb::served::decodeReply(body, &reply, &why), "the challenge's reply decodes");
  if (reply.code != xb::StatusCode::Ok) return false;
  const std::string proof = xb::served::answerChallenge(kPassword, reply, "SYSDBA");
  return sendAll(fd, requestFrame(
                         {Op::LogIn,
                          0,
                          0,
                          {int64_t(xb::kServerProtocolVersion), std::string("SYSDBA"), proof}})) &&
         xb::served::readFrame(fd, 4096, std::chrono::seconds(2), &body) ==
             xb::served::FrameRead::Ok &&
         xb::served::decodeReply(body, &reply, &why) && reply.code == xb::StatusCode::Ok;
}

// Reads what the server sends until it closes or goes quiet; every reply
// must decode.
void readReplies(int fd, std::chrono::milliseconds quiet) {
  std::string body;
  while (xb::served::readFrame(fd, xb::served::kMaxFrameBytes, quiet, &body) ==
         xb::served::FrameRead::Ok) {
    xb::served::Reply reply;
    std::string why;
    fuzzCheck(xb::served::decodeReply(body, &reply, &why), "every reply decodes");
  }
}

struct Connection {
  uint8_t mode = 0;
  std::string_view bytes;
  xb::served::Socket socket;
};

// A real client gets in once the input's connections are gone: the server
// reaps them within moments, whatever they did.
void aRealClientGetsIn() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::shared_ptr<xb::ServerLink> link;
    xb::Status s = xb::ServerLink::connect("127.0.0.1", server().port(), "SYSDBA", kPassword,
                                           std::chrono::seconds(2), &link);
    if (s) {
      xb::Table t;
      fuzzCheck(t.openServed(link, fuzzFolder() / "served" / "T.DBF").isOk(),
                "the real client opens a table");
      return;
    }
    fuzzCheck(std::chrono::steady_clock::now() < until,
              "a real client gets in after the input's connections");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  server();
  std::string_view input = fuzzBytes(data, size);
  std::vector<Connection> connections;
  while (!input.empty() && connections.size() < kMostConnections) {
    std::string_view part = fuzzSplit(&input, "\n--\n");
    if (part.empty()) continue;
    Connection c;
    c.mode = uint8_t(part[0]);
    c.bytes = part.substr(1);
    connections.push_back(std::move(c));
  }
  for (Connection& c : connections) c.socket = connectToServer();
  for (Connection& c : connections) {
    if (!c.socket.isOpen()) continue;
    if ((c.mode & 0x10) && !logIn(c.socket.fd())) continue;
    const size_t step = size_t(c.mode & 0x0F) + 1;
    for (size_t at = 0; at < c.bytes.size(); at += step) {
      if (!sendAll(c.socket.fd(), c.bytes.substr(at, step))) break;
    }
  }
  bool idle = false;
  for (Connection& c : connections) {
    if (!c.socket.isOpen()) continue;
    if (c.mode & 0x80) ::shutdown(c.socket.fd(), SHUT_WR);
    if (c.mode & 0x20) readReplies(c.socket.fd(), std::chrono::milliseconds(10));
    idle = idle || (c.mode & 0x40);
  }
  if (idle) std::this_thread::sleep_for(2 * kLogInWithin);
  connections.clear();
  aRealClientGetsIn();
  return 0;
}
