// The table server's listener and its connections, one thread each.
#include "platform/table/served/TableServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDebug>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

#include "platform/table/served/ServedSession.h"
#include "platform/table/served/Socket.h"

namespace xb {

using served::FrameRead;

// One client's connection and the thread serving it.
struct ServedConnection {
  served::Socket socket;
  std::thread thread;
  std::atomic<bool> done{false};
};

namespace {

// Answers a request that ends the connection, then lets it end.
void refuseAndEnd(int fd, const QString& why) {
  served::Reply reply;
  reply.code = StatusCode::InvalidArgument;
  reply.message = why;
  const QByteArray body = served::encodeReply(reply);
  (void)served::sendFrame(fd, std::string_view(body.constData(), size_t(body.size())));
}

}  // namespace

struct TableServer::Impl {
  TableServerSettings settings;
  ServedTableOpener opener;
  served::Socket listener;
  int port = 0;
  std::thread acceptor;
  std::mutex mutex;  // guards connections and stopping
  std::list<ServedConnection> connections;
  bool stopping = false;

  void acceptLoop();
  void serve(ServedConnection* connection);
  void reapFinished();
};

void TableServer::Impl::serve(ServedConnection* c) {
  const int fd = c->socket.fd();
  {
    ServedSession session(settings, opener);
    std::string body;
    for (;;) {
      FrameRead r = served::readFrame(fd, session.frameLimit(), std::chrono::milliseconds(-1), &body);
      if (r == FrameRead::TooLong) {
        refuseAndEnd(fd, QStringLiteral("요청이 너무 큽니다."));
        break;
      }
      if (r != FrameRead::Ok) break;
      served::Request request;
      std::string why;
      if (!served::decodeRequest(body, &request, &why)) {
        qWarning("table server: a bad request closes its connection: %s", why.c_str());
        refuseAndEnd(fd, QStringLiteral("잘못된 요청입니다."));
        break;
      }
      bool end = false;
      const served::Reply reply = session.handle(request, &end);
      const QByteArray answer = served::encodeReply(reply);
      if (!served::sendFrame(fd, std::string_view(answer.constData(), size_t(answer.size())))) break;
      if (end) break;
    }
  }  // the session's tables are closed here: their locks are released
  // The peer learns at once; the descriptor is closed by whoever reaps.
  ::shutdown(fd, SHUT_RDWR);
  c->done = true;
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
}

void TableServer::Impl::acceptLoop() {
  for (;;) {
    int fd = ::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      std::lock_guard<std::mutex> hold(mutex);
      if (stopping) return;
      // Out of descriptors or memory for a moment: try again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    served::tuneConnection(fd);
    reapFinished();
    std::lock_guard<std::mutex> hold(mutex);
    if (stopping) {
      served::Socket(fd).close();
      return;
    }
    ServedConnection& c = connections.emplace_back();
    c.socket = served::Socket(fd);
    c.thread = std::thread([this, &c] { serve(&c); });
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
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(d_->settings.port));
  if (d_->settings.port < 0 || d_->settings.port > 65535 ||
      ::inet_pton(AF_INET, d_->settings.address.c_str(), &address.sin_addr) != 1) {
    return failed(QStringLiteral("주소가 올바르지 않습니다."));
  }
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
  d_->stopping = false;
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
  ::shutdown(d_->listener.fd(), SHUT_RDWR);
  d_->acceptor.join();
  d_->listener.close();
  // Each connection ends its session (tables closed, locks released).
  for (ServedConnection& c : d_->connections) c.thread.join();
  d_->connections.clear();
}

}  // namespace xb
