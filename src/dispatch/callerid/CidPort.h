// One serial port with a caller-ID box on it: opens the device at the box's
// line settings and turns every read into calls through the box's parser.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "dispatch/callerid/CidFrameParser.h"
#include "dispatch/callerid/CidPortSettings.h"

class QSerialPort;

// The device of a configured port name: "COM1".."COM4" (any case) are
// /dev/ttyS0../dev/ttyS3, a name beginning with "/" is the device path
// itself, any other name is a device under /dev.
QString serialDevicePath(const std::string& portName);

class CidPort : public QObject {
  Q_OBJECT
 public:
  using CallSink = std::function<void(const CidCall&)>;

  // `sink` receives each call, on the user-interface thread, in arrival order.
  CidPort(CidPortConfig config, CallSink sink, QObject* parent = nullptr);
  ~CidPort() override;

  // Opens the device: the device type's speed, 8 data bits, no parity, one
  // stop bit, hardware flow control, DTR and RTS raised. A line that cannot
  // be raised (a pseudo-terminal has none) does not fail the open. False when
  // the device cannot be opened or set up; the port is then closed.
  bool open();
  void close();
  bool isOpen() const;

  const CidPortConfig& config() const { return config_; }
  // The port as the operator's messages name it: the name, and for boxes
  // with channels a CR and the channel text.
  QString portText() const;

 private:
  void readAvailable();

  CidPortConfig config_;
  CallSink sink_;
  std::unique_ptr<QSerialPort> serial_;
  std::unique_ptr<CidFrameParser> parser_;
};
