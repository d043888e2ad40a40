// A loopback HTTP server for tests of code that fetches pages: answers
// every request with one status line and body and records the paths asked.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

// Serves one fixed HTTP reply on a loopback port and records the path of each request. The work
// happens in Qt signal handlers, so the server's thread must run an event loop. Connections share
// buffer_, so requests are expected one after another.
class TinyHttpServer : public QObject {
 public:
  TinyHttpServer(QByteArray status, QByteArray body) : status_(status), body_(body) {
    // With no port given the system picks a free one, which url() reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          buffer_ += socket->readAll();
          // A request may arrive in pieces; the blank line marks the end of its headers.
          if (!buffer_.contains("\r\n\r\n")) return;
          // "GET /dir/a HTTP/1.1" gives "/dir/a".
          paths.push_back(buffer_.split(' ').value(1));
          buffer_.clear();
          // The path is already recorded, but the client gets no reply and the connection stays
          // open.
          if (silent_) return;
          socket->write("HTTP/1.1 " + status_ + "\r\nContent-Type: text/html\r\nContent-Length: " +
                        QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
          // Closes only after the pending reply has been written.
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url() const {
    return QStringLiteral("http://127.0.0.1:%1/dir").arg(server_.serverPort());
  }
  void beSilent() { silent_ = true; }
  std::vector<QByteArray> paths;

 private:
  QTcpServer server_;
  QByteArray status_, body_, buffer_;
  bool silent_ = false;
};
