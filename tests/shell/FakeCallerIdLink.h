// A caller-ID path that records what the main window asks of it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dispatch/callerid/CallerIdLink.h"

// Stands in for the real caller-ID path by keeping port states in memory and writing port, table
// and relay requests as text into one list, in the order they arrive. Tests set the public fields
// first and compare the list afterwards. Plain queries such as connected or callerIdLog leave no
// entry.
class FakeCallerIdLink : public CallerIdLink {
 public:
  std::array<bool, 4> portConnected{};
  int enabledPorts = 0;
  bool relayStarts = true;
  xb::Table* log = nullptr;  // the caller-ID log the link hands out
  std::vector<std::string> calls;

  // Ports are numbered from 1 and the array from 0; at() throws std::out_of_range for port 0 or 5.
  bool connected(int port) const override { return portConnected.at(port - 1); }
  void connect(int port) override {
    calls.push_back("connect " + std::to_string(port));
    portConnected.at(port - 1) = true;
  }
  void disconnect(int port) override {
    // Disconnecting a port that is already off leaves no entry, while connect is recorded on each
    // call.
    if (portConnected.at(port - 1)) calls.push_back("disconnect " + std::to_string(port));
    portConnected.at(port - 1) = false;
  }
  void openTables() override { calls.push_back("open tables"); }
  void closeTables() override { calls.push_back("close tables"); }
  int enabledPortCount() override { return enabledPorts; }
  int openConfiguredPorts(bool networkClient) override {
    calls.push_back(networkClient ? "ports (client)" : "ports");
    return enabledPorts;
  }
  bool startRelay() override {
    calls.push_back("relay");
    return relayStarts;
  }
  void startRelayListener() override { calls.push_back("listener"); }
  void shutdown() override { calls.push_back("shutdown"); }
  void testCall() override { calls.push_back("test call"); }
  xb::Table* callerIdLog() override { return log; }
};
