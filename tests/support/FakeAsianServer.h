// A loopback stand-in for the TCP text service, scripted per test: answers a
// login with a given "ci" line, records every request line it reads, and at
// chosen counts of "S1" lines closes the connection, stops reading for a
// while, or answers bytes the protocol does not know.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"

class FakeAsianServer : public QObject {
 public:
  FakeAsianServer() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
      }
    });
  }
  uint16_t port() const { return server_.serverPort(); }

  // Points the program LOG folder's SLUSER.INI at this server.
  void configure(const std::filesystem::path& programLog, const std::string& more = {}) const {
    writeFile(programLog / "SLUSER.INI",
              "[SMS1]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(port()) + "\r\n" + more);
  }

  // The reply to a login, without its line end.
  std::string loginReply =
      "ci\x03"
      "0\x03"
      "Owner\x03"
      "0212345678\x03"
      "Co\x03"
      "e@x\x03"
      "2027.12.31\x03"
      "1000\x03"
      "Addr\x03";
  // Replies to other commands by their two letters ("CC", "CS", "CU").
  std::map<std::string, std::string> replies;
  // Closes the connection once this many "S1" lines arrived (0: never). The
  // lines read with the last of them count as received.
  size_t closeAfterSends = 0;
  // Stops reading for stallMs once this many "S1" lines arrived (0: never).
  size_t stallAfterSends = 0;
  int stallMs = 0;
  // Answers `garbage` once this many "S1" lines arrived (0: never).
  size_t garbageAfterSends = 0;
  std::string garbage = "\x01\xff??\x03\r\nxx\x03" "9\x03\n\x03\x03";

  // Every request line received, without its CR LF.
  std::vector<std::string> lines;
  int connections = 0;

  std::vector<std::string> sends() const {
    std::vector<std::string> out;
    for (const auto& line : lines)
      if (line.rfind("S1", 0) == 0) out.push_back(line);
    return out;
  }
  size_t count(const std::string& command) const {
    size_t n = 0;
    for (const auto& line : lines) n += line.rfind(command, 0) == 0;
    return n;
  }

 private:
  void read(QTcpSocket* socket) {
    if (stalled_) return;
    buffer_ += socket->readAll().toStdString();
    size_t end;
    bool close = false;
    while ((end = buffer_.find("\r\n")) != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 2);
      lines.push_back(line);
      const std::string command = line.substr(0, 2);
      const std::string reply = command == "CI" ? loginReply : replies[command];
      if (!reply.empty()) socket->write((reply + "\r\n").c_str());
      if (command != "S1") continue;
      const size_t sent = sends().size();
      if (sent == garbageAfterSends) socket->write(garbage.data(), qint64(garbage.size()));
      if (sent == closeAfterSends) close = true;
      if (sent == stallAfterSends) {
        stalled_ = true;
        QTimer::singleShot(stallMs, socket, [this, socket] {
          stalled_ = false;
          read(socket);
        });
        return;
      }
    }
    if (close) {
      socket->disconnectFromHost();
      buffer_.clear();
    }
  }

  bool stalled_ = false;
  QTcpServer server_;
  std::string buffer_;
};
