// A loopback stand-in for the second service's HTTP interface: answers each
// POST by its "op" field with a scripted body, records every request's path
// and form fields, and can stay silent to let the caller time out.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <string>
#include <vector>

// Accepts form posts on the loopback address and answers them from the answers table, which tests
// may change beforehand. Bytes gather per socket until a request is complete; it is then recorded
// in requests and answered, and the connection closes. It works on Qt's event loop, so the caller
// must keep that loop running while it waits.
class FakeSureMServer : public QObject {
 public:
  struct Request {
    std::string path;
    std::map<std::string, std::string> fields;  // values as sent (CP949)
  };

  FakeSureMServer() {
    // No port is given, so the system picks a free one, which url() reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
    });
  }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/api";
  }

  std::map<std::string, std::string> answers = {
      {"login", "code=1\ngroup=K3-5PQ-RT\ncompany=Office\nbalance=1000\nprice=20\n"},
      {"query", "code=1\nbalance=1000\nprice=20\n"},
      {"sms", "code=1\nbalance=980\nprice=20\n"},
      {"mms", "code=1\n"}};
  bool silent = false;
  std::vector<Request> requests;

  std::vector<Request> ofOp(const std::string& op) const {
    std::vector<Request> out;
    for (const auto& r : requests)
      if (r.fields.count("op") && r.fields.at("op") == op) out.push_back(r);
    return out;
  }

 private:
  void read(QTcpSocket* socket) {
    // A request may arrive in several pieces, so each socket keeps its own buffer between calls.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype head = buffer.indexOf("\r\n\r\n");
    if (head < 0) return;
    qsizetype length = 0;
    for (const QByteArray& line : buffer.left(head).split('\n'))
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
    // The 4 is the blank line between head and body; until the announced length has arrived, the
    // next readyRead continues.
    if (buffer.size() < head + 4 + length) return;
    Request request;
    request.path = buffer.split(' ').value(1).toStdString();
    for (const QByteArray& pair : buffer.mid(head + 4, length).split('&')) {
      const qsizetype eq = pair.indexOf('=');
      if (eq < 0) continue;
      request.fields[QByteArray::fromPercentEncoding(pair.left(eq)).toStdString()] =
          QByteArray::fromPercentEncoding(pair.mid(eq + 1)).toStdString();
    }
    requests.push_back(request);
    buffers_.erase(socket);
    // The request is already recorded, but the socket stays open without an answer.
    if (silent) return;
    // An op without an entry gets an empty body, still with status 200.
    const std::string body = answers[request.fields["op"]];
    socket->write(("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body)
                      .c_str());
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> buffers_;
};
