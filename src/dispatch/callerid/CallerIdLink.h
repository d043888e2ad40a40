// What the main window needs of the caller-ID path: the four serial ports,
// the caller-ID tables, the call relay and the test call. CallerIdStation
// implements CallerIdLink; the shell drives it through this interface, and a
// PC started without it runs without caller ID. Ports are numbered 1 to 4. Everything runs on the user-interface
// thread.
#pragma once

namespace xb {
class Table;
}

class CallerIdPorts {
 public:
  static constexpr int kPortCount = 4;
  virtual ~CallerIdPorts() = default;
  virtual bool connected(int port) const = 0;
  // Opens the port with its configured settings; its open event opens the
  // caller-ID tables (CIDTableOpen). A port that cannot open stays closed.
  virtual void connect(int port) = 0;
  // Closes the port when it is open; nothing otherwise.
  virtual void disconnect(int port) = 0;
};

// The main window's customer, shop and caller-ID log tables (SLC, DRM, DRS,
// CIDLOG).
class CallerIdTables {
 public:
  virtual ~CallerIdTables() = default;
  virtual void openTables() = 0;   // opens those not open yet (CIDTableOpen)
  virtual void closeTables() = 0;  // closes all four (CIDTableClose)
};

class CallerIdLink : public CallerIdPorts, public CallerIdTables {
 public:
  // Reads the port settings; answers the number of enabled ports. Opens
  // nothing, so work that needs the caller-ID log to itself can run first.
  virtual int enabledPortCount() = 0;
  // First showing: reads the port settings and opens each enabled port,
  // telling the operator how each went ("CID 서비스가 정상적으로 준비되었습니다..."
  // with "접수처리" mode on a network client, else "정보조회"). Answers the
  // number of enabled ports.
  virtual int openConfiguredPorts(bool networkClient) = 0;
  // Starts the relay socket (UDP 21666); false when it cannot start.
  virtual bool startRelay() = 0;
  // A network client listens for relayed calls.
  virtual void startRelayListener() = 0;
  // Program end: closes the enabled ports, the relay socket when started and
  // the listener.
  virtual void shutdown() = 0;
  // The test call: opens the tables, handles the fixed test number as an
  // incoming call, closes the tables.
  virtual void testCall() = 0;
  // The main window's CIDLOG table while it is open (it opens with the first
  // connected port), else null.
  virtual xb::Table* callerIdLog() = 0;
};
