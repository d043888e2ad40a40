// The caller-ID path of one PC as the main window drives it: the four
// ports, their tables, the incoming-call handler, the relay sender and the
// relay listener. It reads the data folder, the operating date, the clock
// and the popup and relay flags from the application context. Everything
// runs on the user-interface thread.
#pragma once

#include <QHostAddress>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dispatch/callerid/CallRelay.h"
#include "dispatch/callerid/CallerIdLink.h"
#include "dispatch/callerid/CidPort.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "dispatch/callerid/IncomingCall.h"

// The number the test call logs.
inline constexpr const char* TestCallNumber = "0212345678";

class AppContext;

class CallerIdStation : public CallerIdLink {
 public:
  // `context` outlives the station.
  explicit CallerIdStation(AppContext& context);
  ~CallerIdStation() override;

  // The caller-ID log window's two ways of coming forward: after a call
  // this PC logged (shown, on its last row), and after a relayed call
  // (ShowOrRefresh). Unset: nothing pops up.
  void setLogWindow(std::function<void()> showLastRow, std::function<void()> showOrRefresh);
  // Where broadcasts go (tests send to loopback).
  void setRelayTarget(QHostAddress address, quint16 port);

  // Logs one call: looks the caller up, appends the log row (opening the
  // tables first when they are closed, so no call is lost), pops up the log
  // window while the popup flag is on and no modal window is active, and
  // relays the call while the relay flag is on. A row that cannot be
  // written is reported to the operator.
  void HandleIncomingCall(const std::string& label, std::string_view number);

  const CidPortSettings& settings() const { return settings_; }
  CidTables& tables() { return tables_; }

  // CallerIdLink
  bool connected(int port) const override;
  void connect(int port) override;
  void disconnect(int port) override;
  void openTables() override;
  void closeTables() override;
  int enabledPortCount() override;
  int openConfiguredPorts(bool networkClient) override;
  bool startRelay() override;
  void startRelayListener() override;
  void shutdown() override;
  // The tables stay open afterwards while a port needs them.
  void testCall() override;
  xb::Table* callerIdLog() override;

 private:
  bool anyPortOpen() const;
  bool openPort(int port);
  void relayReceived();

  CidPortSettings settings_;
  std::array<std::unique_ptr<CidPort>, kCidPortCount> ports_;
  CidTables tables_;
  CallRelaySender sender_;
  CallRelayListener listener_;
  bool relayStarted_ = false;
  QHostAddress relayAddress_;
  quint16 relayPort_ = kCallRelayPort;
  std::string lastLabel_;
  // A failed look-up was shown and no look-up has succeeded since: the
  // operator is told once, not at every call.
  bool lookupFailureShown_ = false;
  std::function<void()> showLastRow_, showOrRefresh_;
  AppContext& context_;
};
