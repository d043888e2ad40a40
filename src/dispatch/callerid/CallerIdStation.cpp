// The caller-ID path of one PC.
#include "dispatch/callerid/CallerIdStation.h"

#include <QApplication>
#include <QWidget>

#include "common/AppContext.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Takes calls from the serial ports, logs them in the caller-ID tables, brings the log window
// forward and relays them to other PCs. Each port's callback leads to HandleIncomingCall, and so
// does the test call, while a relayed call only refreshes the window. openConfiguredPorts creates
// the port objects, so it must run before connect can open one. The tables are shared by the ports
// and close when the last open one is disconnected.
bool modalWindowActive() {
  QWidget* active = QApplication::activeWindow();
  return active && active->isModal();
}

}  // namespace

CallerIdStation::CallerIdStation(AppContext& context)
    : listener_([this] { relayReceived(); }), context_(context) {}

CallerIdStation::~CallerIdStation() { shutdown(); }

void CallerIdStation::setLogWindow(std::function<void()> showLastRow,
                                   std::function<void()> showOrRefresh) {
  showLastRow_ = std::move(showLastRow);
  showOrRefresh_ = std::move(showOrRefresh);
}

void CallerIdStation::setRelayTarget(QHostAddress address, quint16 port) {
  relayAddress_ = std::move(address);
  relayPort_ = port;
}

void CallerIdStation::HandleIncomingCall(const std::string& label, std::string_view number) {
  // Kept so that a later test call appears under the line used last.
  lastLabel_ = label;
  openTables();
  IncomingCallContext call{context_.operatingDate(),
                           context_.now().toString("HH:mm:ss").toStdString(), label,
                           settings_.countCalls};
  IncomingCallResult result = logIncomingCall(tables_, call, number);
  // A failed write does not end the handling: the popup and the relay below still follow.
  if (!result.status.isOk()) {
    ShowError(QStringLiteral("발신자 번호를 기록하지 못했습니다: %1\r\r%2")
                  .arg(cp949::toQString(result.number), result.status.message()));
  }
  if (result.lookup.isOk()) {
    lookupFailureShown_ = false;
  } else if (!lookupFailureShown_) {
    // Set before the message, so that a call handled while it is showing does not bring up a
    // second one. With look-ups that fail, fail, succeed and fail, the operator is told at the
    // first and the fourth.
    lookupFailureShown_ = true;
    ShowError(QStringLiteral("%1\r\r발신 번호 %2 은(는) 기록되었으나 고객 정보는 보이지 않습니다.")
                  .arg(lookupFailedText(result.lookup), cp949::toQString(result.number)));
  }
  if (context_.popupEnabled() && !modalWindowActive() && showLastRow_) showLastRow_();
  // The relay comes after the logging because a listener takes only the signal from it and finds
  // the call in the log table.
  if (context_.relayEnabled() && relayStarted_)
    sender_.relayCall(result.number, relayAddress_, relayPort_);
}

bool CallerIdStation::connected(int port) const {
  // The range test must stay first, as it guards the index: ports 1 to 4 lie at 0 to 3.
  return port >= 1 && port <= kCidPortCount && ports_[port - 1] && ports_[port - 1]->isOpen();
}

bool CallerIdStation::openPort(int port) {
  // The caller must have checked that the port is in range and has been created.
  CidPort& cidPort = *ports_[port - 1];
  if (!cidPort.open()) return false;
  // The result tells of the port alone: when the tables fail to open it is still true, and the
  // next call tries them again.
  openTables();
  return true;
}

void CallerIdStation::connect(int port) {
  // A port that was not enabled when the ports were set up has no object, so nothing happens for
  // it.
  if (port < 1 || port > kCidPortCount || !ports_[port - 1] || connected(port)) return;
  openPort(port);
}

void CallerIdStation::disconnect(int port) {
  if (!connected(port)) return;
  ports_[port - 1]->close();
  // The tables stay while another port still takes calls.
  if (!anyPortOpen()) closeTables();
}

void CallerIdStation::openTables() {
  if (tables_.isOpen()) return;
  xb::Status status = tables_.open(data::servedTablesOf(context_));
  if (!status.isOk()) ShowError(status.message());
}

void CallerIdStation::closeTables() { tables_.close(); }

bool CallerIdStation::anyPortOpen() const {
  for (int port = 1; port <= kCidPortCount; ++port)
    if (connected(port)) return true;
  return false;
}

int CallerIdStation::enabledPortCount() {
  // Replaces the settings only; ports already created keep the configuration they were built with.
  settings_ = LoadCidPortSettings();
  int enabled = 0;
  for (const CidPortConfig& config : settings_.ports)
    if (config.enabled) ++enabled;
  return enabled;
}

int CallerIdStation::openConfiguredPorts(bool networkClient) {
  settings_ = LoadCidPortSettings();
  int enabled = 0;
  for (int port = 1; port <= kCidPortCount; ++port) {
    const CidPortConfig& config = settings_.ports[port - 1];
    if (!config.enabled) continue;
    ++enabled;
    // The object stays even when opening fails below, so connect can try the port again later.
    ports_[port - 1] = std::make_unique<CidPort>(
        config, [this](const CidCall& call) { HandleIncomingCall(call.label, call.number); });
    // The first enabled port with a line name gives the test call its label until a real call
    // replaces it.
    if (lastLabel_.empty()) lastLabel_ = config.lineName;
    QString portText = ports_[port - 1]->portText();
    if (openPort(port)) {
      ShowInfo(QStringLiteral("CID 서비스가 정상적으로 준비되었습니다.\r\r통신포트 : ") + portText +
               QStringLiteral("\r화면설정 : ") +
               (networkClient ? QStringLiteral("접수처리") : QStringLiteral("정보조회")) +
               QStringLiteral("모드"));
    } else {
      ShowInfo(QStringLiteral("CID 서비스 통신포트 초기화 오류, 확인요망.\r\r통신포트 : ") +
               portText);
    }
  }
  return enabled;
}

bool CallerIdStation::startRelay() {
  if (!sender_.NetInit()) return false;
  // Listeners do not care which port a relay comes from: when 21666 is
  // taken on this PC, any port still carries the calls.
  if (!sender_.NetOpenSocket(kCallRelayPort)) sender_.NetOpenSocket(0);
  relayStarted_ = true;
  return true;
}

void CallerIdStation::startRelayListener() { listener_.start(kCallRelayPort); }

void CallerIdStation::relayReceived() {
  // Nothing is logged here, since the sending PC has already written the row.
  if (context_.popupEnabled() && !modalWindowActive() && showOrRefresh_) showOrRefresh_();
}

void CallerIdStation::shutdown() {
  // The ports close before the tables, because a call coming in between would open the tables
  // again.
  for (auto& port : ports_)
    if (port) port->close();
  if (relayStarted_) sender_.NetClose();
  relayStarted_ = false;
  listener_.stop();
  tables_.close();
}

void CallerIdStation::testCall() {
  openTables();
  if (lastLabel_.empty())
    lastLabel_ = settings_.ports[0].lineName.empty() ? "COM1" : settings_.ports[0].lineName;
  // This runs the full path, so the test call adds a row to the log and is also relayed when the
  // relay is on.
  HandleIncomingCall(lastLabel_, TestCallNumber);
  if (!anyPortOpen()) closeTables();
}

xb::Table* CallerIdStation::callerIdLog() {
  // The pointer is to the station's own table, so ask again after anything that may close the
  // tables.
  return tables_.CIDLOG.isOpen() ? &tables_.CIDLOG : nullptr;
}
