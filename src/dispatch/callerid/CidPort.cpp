// Serial ports of the caller-ID boxes.
#include "dispatch/callerid/CidPort.h"

#include <QSerialPort>

#include "platform/CodePage.h"

// Runs the serial device of one caller-ID box and turns its bytes into calls. open sets up the
// device, builds a parser and connects readyRead to readAvailable, which strips null bytes, feeds
// the parser and hands each completed call to the sink. serial_ and parser_ are created by open
// and dropped by close, and a null serial_ means the port is closed. As open closes first, a frame
// left unfinished before a reopen is lost with its parser.
QString serialDevicePath(const std::string& portName) {
  std::string upper = cp949::upperAscii(portName);
  // "com3" becomes "COM3" and '3' - '1' gives /dev/ttyS2; "COM5" fails the range test and ends as
  // /dev/COM5.
  if (upper.size() == 4 && upper.compare(0, 3, "COM") == 0 && upper[3] >= '1' && upper[3] <= '4')
    return QStringLiteral("/dev/ttyS%1").arg(upper[3] - '1');
  if (!portName.empty() && portName[0] == '/') return QString::fromStdString(portName);
  return QStringLiteral("/dev/") + QString::fromStdString(portName);
}

CidPort::CidPort(CidPortConfig config, CallSink sink, QObject* parent)
    : QObject(parent), config_(std::move(config)), sink_(std::move(sink)) {}

CidPort::~CidPort() { close(); }

bool CidPort::open() {
  close();
  serial_ = std::make_unique<QSerialPort>();
  serial_->setPortName(serialDevicePath(config_.name));
  bool ok = serial_->open(QIODevice::ReadWrite) &&
            serial_->setBaudRate(cidDeviceInfo(config_.deviceType).baudRate) &&
            serial_->setDataBits(QSerialPort::Data8) && serial_->setParity(QSerialPort::NoParity) &&
            serial_->setStopBits(QSerialPort::OneStop);
  // A device that opened but refused a setting is dropped too, so isOpen answers false.
  if (!ok) {
    serial_.reset();
    return false;
  }
  // Modem lines and flow control are best effort: a pseudo-terminal or a
  // USB adapter without them still delivers the box's bytes.
  serial_->setFlowControl(QSerialPort::HardwareControl);
  serial_->setDataTerminalReady(true);
  serial_->setRequestToSend(true);
  // Clears any error the best-effort calls above left behind.
  serial_->clearError();
  const std::string& line = config_.lineName.empty() ? config_.name : config_.lineName;
  parser_ = makeCidFrameParser(config_.deviceType, {line, config_.labels});
  // Connected last, so readAvailable finds parser_ already set.
  connect(serial_.get(), &QSerialPort::readyRead, this, &CidPort::readAvailable);
  return true;
}

void CidPort::close() {
  if (!serial_) return;
  serial_->disconnect(this);
  serial_->close();
  serial_.reset();
  parser_.reset();
}

bool CidPort::isOpen() const { return serial_ && serial_->isOpen(); }

QString CidPort::portText() const {
  QString text = cp949::toQString(config_.name);
  const char* channels = cidDeviceInfo(config_.deviceType).channelText;
  // Types 1 and 2 have an empty channel text and show the name alone, without a trailing CR.
  if (*channels) text += QStringLiteral("\r") + QString::fromUtf8(channels);
  return text;
}

void CidPort::readAvailable() {
  QByteArray bytes = serial_->readAll();
  bytes.removeIf([](char c) { return c == '\0'; });  // the boxes pad with nulls
  for (const CidCall& call : parser_->feed(std::string_view(bytes.constData(), bytes.size()))) {
    sink_(call);
    if (!serial_) return;  // the sink closed the port
  }
}
