// A table server inside the test process on a free loopback port, serving
// one temporary folder, and links to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"

namespace servedtest {

inline constexpr char kPassword[] = "pelmor-test";
inline constexpr char kTrips[] = "TRIPS.DBF";

class ServedFolder {
 public:
  explicit ServedFolder(xb::ServedTableOpener opener = nullptr, xb::TableServerLimits limits = {})
      : opener_(std::move(opener)), limits_(limits) {
    start();
  }

  const std::filesystem::path& folder() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  int port() const { return port_; }
  xb::TableServer& server() { return *server_; }

  // Starts the server again on the same port (after stop()).
  void start() {
    xb::TableServerSettings settings;
    settings.folder = dir_.path();
    settings.address = "127.0.0.1";
    settings.port = port_;
    settings.password = kPassword;
    // The suite logs in often: a cheap derivation keeps it fast.
    settings.logInRounds = xb::served::kFewestLogInRounds;
    xb::served::acceptLogInRoundsFrom(settings.logInRounds);
    settings.limits = limits_;
    settings.log = [this](const QString& line) {
      std::lock_guard<std::mutex> hold(logMutex_);
      log_ += line + QLatin1Char('\n');
    };
    server_ = std::make_unique<xb::TableServer>(settings, opener_);
    xb::Status s = server_->start();
    ASSERT_TRUE(s.isOk()) << s.message().toStdString();
    port_ = server_->port();
  }
  void stop() { server_->stop(); }
  // Every line the server logged so far, one a line.
  QString log() const {
    std::lock_guard<std::mutex> hold(logMutex_);
    return log_;
  }

  std::shared_ptr<xb::ServerLink> link() const {
    std::shared_ptr<xb::ServerLink> made;
    xb::Status s = xb::ServerLink::connect("127.0.0.1", port_, "SYSDBA", kPassword,
                                           std::chrono::seconds(5), &made);
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    return made;
  }

 private:
  xb::ServedTableOpener opener_;
  xb::TableServerLimits limits_;
  mutable std::mutex logMutex_;
  QString log_;
  TempDir dir_;
  int port_ = 0;
  std::unique_ptr<xb::TableServer> server_;
};

}  // namespace servedtest
