// The client's connection to a table server: connect, log in, and one
// request/reply exchange at a time.
#include "platform/table/served/ServerLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/table/Table.h"
#include "platform/table/locks/LockWaitWatch.h"
#include "platform/table/served/ServedCall.h"
#include "platform/table/served/Socket.h"

namespace xb {

using served::FrameRead;

struct ServerLink::Impl {
  std::mutex mutex;
  served::Socket socket;
  std::chrono::milliseconds timeout{0};
  // The lock wait the server applies to this connection's requests, as
  // last told; none before the first request after log-in.
  std::optional<std::chrono::milliseconds> sentLockWait;
};

namespace {

// Requests the server may hold while it waits for another PC's lock.
bool mayWaitForLock(served::Op op) {
  return op == served::Op::Lock || op == served::Op::LockTable || op == served::Op::AppendBlank;
}

// Requests that only read or move a cursor: the server never waits for a
// lock in them, so their reply is waited for the link's time-out alone.
bool onlyReads(served::Op op) {
  switch (op) {
    case served::Op::SetOrder:
    case served::Op::GoTop:
    case served::Op::GoBottom:
    case served::Op::Skip:
    case served::Op::GoTo:
    case served::Op::Walk:
    case served::Op::KeyPosition:
    case served::Op::KeyCount:
    case served::Op::Seek:
    case served::Op::SetFilter:
    case served::Op::SetRowSet:
    case served::Op::ClearRowSet:
    case served::Op::SetScope:
    case served::Op::ClearScope:
    case served::Op::ScopeRows:
    case served::Op::CountWhere:
    case served::Op::ReadMemo:
    case served::Op::RowBytes:
    case served::Op::RecCount:
    case served::Op::Close:
    case served::Op::Challenge:
    case served::Op::LogIn:
    case served::Op::SetLockWait:
      return true;
    default:
      return false;
  }
}

Status unreachable(const std::string& host, int port, const QString& why) {
  return Status::error(StatusCode::IoError,
                       QStringLiteral("데이타베이스 서버(%1:%2)에 연결할 수 없습니다: %3")
                           .arg(QString::fromStdString(host))
                           .arg(port)
                           .arg(why));
}

// A connected socket to host:port within `timeout`; -1 with `why` set.
int connectWithin(const std::string& host, int port, std::chrono::milliseconds timeout,
                  QString* why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int e = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); e != 0) {
    *why = QString::fromLocal8Bit(::gai_strerror(e));
    return -1;
  }
  int connected = -1;
  for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
    served::Socket s(
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (!s.isOpen()) continue;
    int r = ::connect(s.fd(), a->ai_addr, a->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
      pollfd p{s.fd(), POLLOUT, 0};
      int n = ::poll(&p, 1, int(std::min<int64_t>(timeout.count(), 1 << 30)));
      int err = n > 0 ? 0 : ETIMEDOUT;
      socklen_t len = sizeof err;
      if (n > 0) ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &err, &len);
      r = err == 0 ? 0 : -1;
      errno = err;
    }
    if (r != 0) {
      *why = QString::fromLocal8Bit(::strerror(errno));
      continue;
    }
    ::fcntl(s.fd(), F_SETFL, ::fcntl(s.fd(), F_GETFL) & ~O_NONBLOCK);
    connected = s.release();
  }
  ::freeaddrinfo(found);
  return connected;
}

}  // namespace

ServerLink::ServerLink(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
ServerLink::~ServerLink() { close(); }

Status ServerLink::connect(const std::string& host, int port, const std::string& user,
                           const std::string& password, std::chrono::milliseconds timeout,
                           std::shared_ptr<ServerLink>* link) {
  link->reset();
  QString why;
  int fd = connectWithin(host, port, timeout, &why);
  if (fd < 0) return unreachable(host, port, why);
  served::tuneConnection(fd);
  auto impl = std::make_unique<Impl>();
  impl->socket = served::Socket(fd);
  impl->timeout = timeout;
  std::shared_ptr<ServerLink> made(new ServerLink(std::move(impl)));
  // The password itself never crosses the network: only a proof over the
  // server's challenge for this connection.
  served::Request challenge{served::Op::Challenge, 0, 0, {int64_t(kServerProtocolVersion)}};
  served::Reply reply;
  Status s = ServedCall::exchange(*made, challenge, &reply);
  if (s) s = reply.status();
  if (!s) return s;
  if (reply.bytes.size() != served::kChallengeBytes) return ServedCall::lost();
  // A salt or rounds out of bounds: no proof is given away to be guessed
  // from cheaply, nor does the derivation hold the PC for minutes.
  std::string proof = served::answerChallenge(password, reply, user);
  if (proof.empty()) return ServedCall::lost();
  served::Request logIn{
      served::Op::LogIn, 0, 0, {int64_t(kServerProtocolVersion), user, std::move(proof)}};
  s = ServedCall::exchange(*made, logIn, &reply);
  if (s) s = reply.status();
  if (!s) return s;
  *link = std::move(made);
  return Status::ok();
}

void ServerLink::close() {
  std::lock_guard<std::mutex> hold(d_->mutex);
  d_->socket.close();
}

bool ServerLink::isOpen() const {
  std::lock_guard<std::mutex> hold(d_->mutex);
  return d_->socket.isOpen();
}

Status ServedCall::lost() {
  return Status::error(StatusCode::IoError,
                       QStringLiteral("데이타베이스 서버와의 연결이 끊어졌습니다. 서버가 다시 "
                                      "시작되었거나 네트워크가 끊어졌으니 프로그램을 다시 "
                                      "시작하십시오."));
}

namespace {

// Sends `request` and reads its reply by `deadline`; false when the
// connection failed.
bool roundTrip(ServerLink::Impl& d, const served::Request& request,
               std::chrono::steady_clock::time_point deadline, served::Reply* reply) {
  const QByteArray body = served::encodeRequest(request);
  std::string answer;
  FrameRead r = FrameRead::Failed;
  if (served::sendFrame(d.socket.fd(), std::string_view(body.constData(), size_t(body.size())))) {
    if (mayWaitForLock(request.op)) {
      // The thread's watcher hears of the wait as of one on the folder.
      LockWaitTelling telling;
      constexpr std::chrono::milliseconds kSlice(100);
      while (!served::readableWithin(d.socket.fd(), kSlice) &&
             std::chrono::steady_clock::now() < deadline) {
        telling.stillWaiting();
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    r = served::readFrame(d.socket.fd(), served::kMaxFrameBytes,
                          std::max(left, std::chrono::milliseconds(0)), &answer);
  }
  std::string why;
  *reply = served::Reply();
  return r == FrameRead::Ok && served::decodeReply(answer, reply, &why);
}

// A round trip that sends the request again while the server asks so (it
// had no memory for it a moment ago; it did nothing with it), until the
// time the request may take has passed.
bool roundTripRetried(ServerLink::Impl& d, const served::Request& request, served::Reply* reply) {
  // A lock the server may wait for counts besides the link's own time-out.
  const auto wait = onlyReads(request.op) ? d.timeout : d.timeout + lockTimeout();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(20);
  for (;;) {
    if (!roundTrip(d, request, deadline, reply)) return false;
    if (!reply->retry || std::chrono::steady_clock::now() + pause >= deadline) return true;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(500));
  }
}

// Tells the server this thread's lock wait when it is not the one the link
// last told, so that the server's waits end when the caller's would.
bool sendLockWait(ServerLink::Impl& d) {
  const auto wanted = std::clamp(lockTimeout(), std::chrono::milliseconds(0),
                                 std::chrono::milliseconds(served::kMaxLockWaitMs));
  if (d.sentLockWait == wanted) return true;
  served::Request tell{served::Op::SetLockWait, 0, 0, {int64_t(wanted.count())}};
  served::Reply reply;
  if (!roundTripRetried(d, tell, &reply) || !reply.status()) return false;
  d.sentLockWait = wanted;
  return true;
}

}  // namespace

Status ServedCall::exchange(ServerLink& link, const served::Request& request,
                            served::Reply* reply) {
  ServerLink::Impl& d = *link.d_;
  std::lock_guard<std::mutex> hold(d.mutex);
  if (!d.socket.isOpen()) return lost();
  const bool loggingIn = request.op == served::Op::Challenge || request.op == served::Op::LogIn;
  if ((loggingIn || sendLockWait(d)) && roundTripRetried(d, request, reply)) {
    return Status::ok();
  }
  d.socket.close();
  return lost();
}

}  // namespace xb
