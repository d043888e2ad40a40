// A loopback stand-in for the TCP text service, scripted per test: answers a
// login with a given "ci" line, records every request line it receives, and
// can close the connection after a number of "S1" lines.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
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
  // Closes the connection once this many "S1" lines arrived (0: never).
  size_t closeAfterSends = 0;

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
    buffer_ += socket->readAll().toStdString();
    size_t end;
    while ((end = buffer_.find("\r\n")) != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 2);
      lines.push_back(line);
      const std::string command = line.substr(0, 2);
      const std::string reply = command == "CI" ? loginReply : replies[command];
      if (!reply.empty()) socket->write((reply + "\r\n").c_str());
      if (closeAfterSends && line.rfind("S1", 0) == 0 && sends().size() == closeAfterSends) {
        socket->disconnectFromHost();
        buffer_.clear();
        return;
      }
    }
  }

  QTcpServer server_;
  std::string buffer_;
};
