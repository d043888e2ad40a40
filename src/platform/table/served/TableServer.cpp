// The table server's listener and its connections, one thread each, within
// the limits that keep one party on the network from shutting out the rest.
#include "platform/table/served/TableServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/table/locks/LockWaitWatch.h"
#include "platform/table/served/LogInThrottle.h"
#include "platform/table/served/ServedSession.h"
#include "platform/table/served/Socket.h"
#include "platform/table/served/WaitingRoom.h"

namespace xb {

using served::FrameRead;
using Clock = std::chrono::steady_clock;

// One client's connection and the thread serving it.
struct ServedConnection {
  served::Socket socket;
  std::thread thread;
  std::string address;  // the peer's address, for the limits
  // The request memory this connection's address may hold.
  std::shared_ptr<served::FrameMemory> addressMemory;
  QString peer;  // address:port, for the log
  // Set under the server's mutex: a waiting connection closed to make room
  // (shed) never logs in after all.
  std::atomic<bool> loggedIn{false};
  std::atomic<bool> shed{false};
  std::atomic<bool> done{false};
};

namespace {

// Descriptors a connection is reckoned to need besides its socket: the
// files of the few tables a PC keeps open.
constexpr rlim_t kDescriptorsPerConnection = 8;
// Descriptors kept for the listener, the log and the tables' own work.
constexpr rlim_t kDescriptorsKept = 32;
// A request body larger than this is not kept between requests.
constexpr size_t kKeptBodyBytes = 64 * 1024;
// How often the listener looks for finished connections when none arrive.
constexpr int kReapEveryMs = 200;
// Refusals of connections are logged at most once in this time.
constexpr auto kRefusalLogEvery = std::chrono::seconds(5);

// Answers a request that ends the connection, then lets it end.
void refuseAndEnd(int fd, const QString& why) {
  served::Reply reply;
  reply.code = StatusCode::InvalidArgument;
  reply.message = why;
  const QByteArray body = served::encodeReply(reply);
  (void)served::sendFrame(fd, std::string_view(body.constData(), size_t(body.size())));
}

// Tells a client its request was not done for want of memory: it sends it
// again a moment later. False when the connection is gone.
bool askToRetry(int fd) {
  served::Reply reply;
  reply.code = StatusCode::IoError;
  reply.message = QStringLiteral("서버의 메모리가 모자랍니다. 잠시 후 다시 하십시오.");
  reply.retry = true;
  const QByteArray body = served::encodeReply(reply);
  return served::sendFrame(fd, std::string_view(body.constData(), size_t(body.size())));
}

// Raises the soft limit of open descriptors to the hard one; the limit now.
rlim_t raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur;
}

void addressOf(const sockaddr_storage& peer, std::string* address, QString* shown) {
  char text[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (peer.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(peer);
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (peer.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(peer);
    ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  *address = text;
  *shown = QStringLiteral("%1:%2").arg(QString::fromLatin1(text)).arg(port);
}

}  // namespace

struct TableServer::Impl {
  TableServerSettings settings;
  ServedTableOpener opener;
  served::Socket listener;
  served::Socket spare;  // given up for a moment when descriptors run out
  int port = 0;
  int connectionCap = 0;
  std::thread acceptor;
  std::mutex mutex;  // guards connections, stopping's waits and the refusal log
  std::condition_variable stopped;
  std::list<ServedConnection> connections;
  // Each address's request memory, while it has a connection.
  std::map<std::string, std::weak_ptr<served::FrameMemory>> addressMemories;
  std::atomic<bool> stopping{false};
  std::unique_ptr<served::FrameMemory> memory;  // made at each start
  served::LogInKey logInKey;                    // derived at each start
  std::shared_ptr<served::FrameMemory> memoryOf(
      const std::string& address);  // REQUIRES: mutex held
  served::LogInThrottle throttle;
  served::WaitingRoom room;
  Clock::time_point lastRefusalLog{};
  int refusalsUnlogged = 0;

  void log(const QString& line) const;
  void acceptLoop();
  void admit(served::Socket socket, const sockaddr_storage& peer);
  void shedOne();
  void noteRefusal(const QString& why);  // REQUIRES: mutex held
  void serve(ServedConnection* connection);
  QString endOfFrame(FrameRead r, const ServedConnection& c) const;
  void waitUnlessStopping(std::chrono::milliseconds wait);
  void reapFinished();
};

namespace {

// Ends the lock waits of a connection's thread at once when the server
// stops or the client has gone: nobody waits for the answer any more.
class ConnectionWatch : public LockWaitWatcher {
 public:
  ConnectionWatch(const std::atomic<bool>& stopping, int fd) : stopping_(stopping), fd_(fd) {
    replaced_ = watchLockWaits(this);
  }
  ~ConnectionWatch() override { watchLockWaits(replaced_); }
  void stillWaiting(std::chrono::milliseconds) override {}
  void waitEnded() override {}
  bool giveUp() override {
    if (stopping_) return true;
    pollfd p{fd_, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
  }

 private:
  const std::atomic<bool>& stopping_;
  int fd_;
  LockWaitWatcher* replaced_;
};

}  // namespace

void TableServer::Impl::log(const QString& line) const {
  if (settings.log) {
    settings.log(line);
  } else {
    std::fprintf(stderr, "pelmor-server: %s\n", line.toLocal8Bit().constData());
  }
}

void TableServer::Impl::waitUnlessStopping(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> hold(mutex);
  stopped.wait_for(hold, wait, [this] { return stopping.load(); });
}

void TableServer::Impl::serve(ServedConnection* c) {
  const int fd = c->socket.fd();
  const auto began = Clock::now();
  const auto logInBy = began + settings.limits.logInWithin;
  QString why;
  QString user = QStringLiteral("-");
  {
    ServedSession session(settings, opener, logInKey);
    const ConnectionWatch watch(stopping, fd);
    served::FrameShare share(memory.get(), c->addressMemory.get());
    std::string body;
    for (;;) {
      auto wait = std::chrono::milliseconds(-1);
      if (!session.loggedIn()) {
        wait =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(logInBy - Clock::now()));
      }
      served::FrameRest rest;
      const FrameRead r = served::readFrame(
          fd, session.frameLimit(), wait, &body, &share,
          session.loggedIn() ? settings.limits.frameWithin : std::chrono::milliseconds(-1), &rest);
      if (r == FrameRead::TooLong) {
        refuseAndEnd(fd, QStringLiteral("요청이 너무 큽니다."));
        why = QStringLiteral("요청이 너무 큼");
        break;
      }
      if (r == FrameRead::NoMemory) {
        // Others' requests hold the memory for a moment: this one is
        // passed over and the client sends it again, on the same connection.
        share.clear();
        std::string().swap(body);
        if (!askToRetry(fd)) {
          why = QStringLiteral("응답을 보낼 수 없음");
          break;
        }
        if (const FrameRead skipped = served::skipFrameRest(fd, rest); skipped != FrameRead::Ok) {
          why = endOfFrame(skipped, *c);
          break;
        }
        continue;
      }
      if (r == FrameRead::TimedOut) {
        why = QStringLiteral("%1초 안에 로그인하지 않음")
                  .arg(double(settings.limits.logInWithin.count()) / 1000.0);
        break;
      }
      if (r != FrameRead::Ok) {
        why = endOfFrame(r, *c);
        break;
      }
      served::Request request;
      std::string bad;
      if (!served::decodeRequest(body, &request, &bad)) {
        refuseAndEnd(fd, QStringLiteral("잘못된 요청입니다."));
        why = QStringLiteral("잘못된 요청 (%1)").arg(QString::fromStdString(bad));
        break;
      }
      bool end = false;
      const served::Reply reply = session.handle(request, &end);
      share.clear();
      if (body.capacity() > kKeptBodyBytes) std::string().swap(body);
      if (request.op == served::Op::LogIn) {
        user = cp949::toQString(session.user());
        if (session.loggedIn()) {
          bool shedMeanwhile = false;
          {
            std::lock_guard<std::mutex> hold(mutex);
            shedMeanwhile = c->shed;
            if (!shedMeanwhile) c->loggedIn = true;
          }
          if (shedMeanwhile) {
            why = endOfFrame(FrameRead::Closed, *c);
            break;
          }
          throttle.accepted(c->address);
          room.loggedIn(c->address, Clock::now());
          log(QStringLiteral("로그인 %1 (사용자 %2)").arg(c->peer, user));
        } else if (session.refusedLogIn()) {
          int count = 0;
          const auto holdBack = throttle.refused(c->address, Clock::now(), &count);
          log(QStringLiteral(
                  "로그인 거절 %1 (사용자 %2): 사용자 또는 암호가 틀림, 이 주소에서 %3번째, "
                  "응답을 %4초 늦춤")
                  .arg(c->peer, user)
                  .arg(count)
                  .arg(double(holdBack.count()) / 1000.0));
          waitUnlessStopping(holdBack);
        }
      }
      // Stopping: nothing more is told, not even a lock granted because
      // another connection's end released it a moment ago.
      if (stopping) {
        why = QStringLiteral("서버 종료");
        break;
      }
      if (end) why = reply.message;
      const QByteArray answer = served::encodeReply(reply);
      if (!served::sendFrame(fd, std::string_view(answer.constData(), size_t(answer.size())))) {
        why = QStringLiteral("응답을 보낼 수 없음");
        break;
      }
      if (end) break;
    }
  }  // the session's tables are closed here: their locks are released
  // The peer learns at once; the descriptor is closed by whoever reaps.
  ::shutdown(fd, SHUT_RDWR);
  // Rounded, not cut: a connection ended at the 5 s log-in limit lasted
  // 5 seconds, not 4.
  const auto seconds = std::chrono::round<std::chrono::seconds>(Clock::now() - began);
  log(QStringLiteral("연결 끝 %1 (사용자 %2, %3초 동안): %4")
          .arg(c->peer, user)
          .arg(seconds.count())
          .arg(why));
  c->done = true;
}

// Why a connection ends when its frame did not arrive whole.
QString TableServer::Impl::endOfFrame(FrameRead r, const ServedConnection& c) const {
  if (c.shed) return QStringLiteral("로그인을 기다리는 자리를 새 연결에 내줌");
  if (r == FrameRead::Stalled) {
    return QStringLiteral("요청이 %1초 안에 다 오지 않음")
        .arg(double(settings.limits.frameWithin.count()) / 1000.0);
  }
  return stopping ? QStringLiteral("서버 종료") : QStringLiteral("클라이언트가 연결을 끊음");
}

std::shared_ptr<served::FrameMemory> TableServer::Impl::memoryOf(const std::string& address) {
  std::shared_ptr<served::FrameMemory> made = addressMemories[address].lock();
  if (!made) {
    made = std::make_shared<served::FrameMemory>(settings.limits.requestMemoryPerAddress);
    addressMemories[address] = made;
  }
  return made;
}

void TableServer::Impl::reapFinished() {
  std::lock_guard<std::mutex> hold(mutex);
  for (auto it = connections.begin(); it != connections.end();) {
    if (it->done) {
      it->thread.join();
      it = connections.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(addressMemories, [](const auto& entry) { return entry.second.expired(); });
}

void TableServer::Impl::noteRefusal(const QString& why) {
  const auto now = Clock::now();
  if (refusalsUnlogged > 0 && now - lastRefusalLog < kRefusalLogEvery) {
    ++refusalsUnlogged;
    return;
  }
  QString line = QStringLiteral("연결 거절: ") + why;
  if (refusalsUnlogged > 1)
    line += QStringLiteral(" (앞서 %1번 더 거절)").arg(refusalsUnlogged - 1);
  log(line);
  lastRefusalLog = now;
  refusalsUnlogged = 1;
}

void TableServer::Impl::admit(served::Socket socket, const sockaddr_storage& peer) {
  std::string address;
  QString shown;
  addressOf(peer, &address, &shown);
  std::lock_guard<std::mutex> hold(mutex);
  const auto now = Clock::now();
  int open = 0, waitingHere = 0;
  std::vector<served::WaitingRoom::Waiting> waiting;
  std::vector<ServedConnection*> whose;
  for (ServedConnection& c : connections) {
    if (c.done || c.shed) continue;  // on their way out
    ++open;
    if (c.loggedIn) continue;
    waiting.push_back({c.address, room.known(c.address, now)});
    whose.push_back(&c);
    if (c.address == address) ++waitingHere;
  }
  served::WaitingRoom::Places places;
  places.connections = connectionCap;
  places.waiting = connectionCap / 2;
  places.reserved = connectionCap / 4;
  places.perAddress = settings.limits.waitingPerAddress;
  const served::WaitingRoom::Decision decision = room.admit(places, open, waiting, address, now);
  if (decision.verdict == served::WaitingRoom::Verdict::Refuse) {
    QString refused;
    if (waitingHere >= places.perAddress) {
      refused = QStringLiteral("%1: 이 주소에서 로그인을 기다리는 연결이 이미 %2개입니다")
                    .arg(shown)
                    .arg(waitingHere);
    } else if (open >= connectionCap) {
      refused = QStringLiteral("%1: 연결이 이미 %2개입니다").arg(shown).arg(connectionCap);
    } else {
      refused = QStringLiteral("%1: 로그인을 기다리는 연결이 이미 %2개입니다")
                    .arg(shown)
                    .arg(waiting.size());
    }
    noteRefusal(refused);
    return;  // the socket closes
  }
  if (decision.verdict == served::WaitingRoom::Verdict::AdmitClosingOne) {
    ServedConnection& closing = *whose[decision.closing];
    closing.shed = true;
    ::shutdown(closing.socket.fd(), SHUT_RDWR);
    noteRefusal(
        QStringLiteral("%1: 로그인을 기다리는 자리를 새 연결 %2 에 내줌").arg(closing.peer, shown));
  }
  served::tuneConnection(socket.fd());
  ServedConnection& c = connections.emplace_back();
  c.socket = std::move(socket);
  c.addressMemory = memoryOf(address);
  c.address = std::move(address);
  c.peer = shown;
  try {
    c.thread = std::thread([this, &c] { serve(&c); });
  } catch (const std::system_error& e) {
    // Out of memory or threads for a moment: this connection only is refused.
    connections.pop_back();
    noteRefusal(QStringLiteral("%1: 연결을 맡을 스레드를 시작할 수 없습니다 (%2)")
                    .arg(shown, QString::fromLocal8Bit(e.what())));
  }
}

void TableServer::Impl::shedOne() {
  // Out of descriptors: the spare one makes room to take the waiting
  // connection and close it, so that it does not wait in the backlog.
  spare.close();
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  served::Socket shed(
      ::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
  spare = served::Socket(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  std::string address;
  QString shown;
  if (shed.isOpen()) addressOf(peer, &address, &shown);
  {
    std::lock_guard<std::mutex> hold(mutex);
    noteRefusal(QStringLiteral("%1: 서버의 파일 디스크립터가 모자랍니다").arg(shown));
  }
  if (!shed.isOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void TableServer::Impl::acceptLoop() {
  while (!stopping) {
    pollfd p{listener.fd(), POLLIN, 0};
    const int ready = ::poll(&p, 1, kReapEveryMs);
    // Finished connections go whether or not anyone else arrives.
    reapFinished();
    if (stopping) return;
    if (ready <= 0) continue;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd =
        ::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd >= 0) {
      admit(served::Socket(fd), peer);
    } else if (errno == EMFILE || errno == ENFILE) {
      shedOne();
    } else if (errno != EINTR && errno != ECONNABORTED && errno != EAGAIN) {
      // Out of memory for a moment: try again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

TableServer::TableServer(TableServerSettings settings, ServedTableOpener opener)
    : d_(std::make_unique<Impl>()) {
  d_->settings = std::move(settings);
  d_->opener = std::move(opener);
}

TableServer::~TableServer() { stop(); }

Status TableServer::start() {
  auto failed = [this](const QString& why) {
    d_->listener.close();
    return Status::error(StatusCode::IoError,
                         QStringLiteral("테이블 서버를 %1:%2 에서 시작할 수 없습니다: %3")
                             .arg(QString::fromStdString(d_->settings.address))
                             .arg(d_->settings.port)
                             .arg(why));
  };
  if (d_->listener.isOpen()) return Status::ok();
  // A folder the server cannot write is served read-only: its tables open
  // read-only and every write is refused at once, naming the table.
  if (Status writable = checkFolderWritable(d_->settings.folder); !writable) {
    setFolderReadOnly(d_->settings.folder, true);
    d_->log(writable.message().simplified());
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(d_->settings.port));
  if (d_->settings.port < 0 || d_->settings.port > 65535 ||
      ::inet_pton(AF_INET, d_->settings.address.c_str(), &address.sin_addr) != 1) {
    return failed(QStringLiteral("주소가 올바르지 않습니다."));
  }
  const rlim_t descriptors = raiseDescriptorLimit();
  const rlim_t room = descriptors > kDescriptorsKept
                          ? (descriptors - kDescriptorsKept) / kDescriptorsPerConnection
                          : 0;
  d_->connectionCap = int(std::max<rlim_t>(
      2, std::min<rlim_t>(room, rlim_t(std::max(d_->settings.limits.connections, 2)))));
  d_->listener = served::Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!d_->listener.isOpen()) return failed(QString::fromLocal8Bit(::strerror(errno)));
  int on = 1;
  ::setsockopt(d_->listener.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(d_->listener.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(d_->listener.fd(), 64) != 0) {
    return failed(QString::fromLocal8Bit(::strerror(errno)));
  }
  socklen_t length = sizeof address;
  ::getsockname(d_->listener.fd(), reinterpret_cast<sockaddr*>(&address), &length);
  d_->port = ntohs(address.sin_port);
  d_->spare = served::Socket(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  d_->memory = std::make_unique<served::FrameMemory>(d_->settings.limits.requestMemory);
  // Derived once: checking a proof then costs one HMAC, not a derivation
  // a stranger could make the server repeat.
  std::string salt = d_->settings.logInSalt;
  if (salt.size() != served::kLogInSaltBytes) {
    salt.resize(served::kLogInSaltBytes);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
  }
  d_->logInKey = served::LogInKey::derive(
      d_->settings.password, std::move(salt),
      std::clamp(d_->settings.logInRounds, served::kFewestLogInRounds, served::kMostLogInRounds));
  d_->stopping = false;
  d_->log(QStringLiteral("연결은 %1개까지 받습니다 (파일 디스크립터 한도 %2), 로그인 전 %3초까지.")
              .arg(d_->connectionCap)
              .arg(qulonglong(descriptors))
              .arg(double(d_->settings.limits.logInWithin.count()) / 1000.0));
  d_->acceptor = std::thread([this] { d_->acceptLoop(); });
  return Status::ok();
}

int TableServer::port() const { return d_->port; }

void TableServer::stop() {
  if (!d_->listener.isOpen()) return;
  {
    std::lock_guard<std::mutex> hold(d_->mutex);
    d_->stopping = true;
    for (ServedConnection& c : d_->connections) ::shutdown(c.socket.fd(), SHUT_RDWR);
  }
  d_->stopped.notify_all();
  ::shutdown(d_->listener.fd(), SHUT_RDWR);
  d_->acceptor.join();
  d_->listener.close();
  d_->spare.close();
  // Each connection ends its session (tables closed, locks released); a
  // lock wait gives up at once.
  for (ServedConnection& c : d_->connections) c.thread.join();
  d_->connections.clear();
}

}  // namespace xb
