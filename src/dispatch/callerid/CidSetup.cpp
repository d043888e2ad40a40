// Reading, checking and writing the caller-ID setup.
#include "dispatch/callerid/CidSetup.h"

#include <QSerialPortInfo>

#include "common/xModuleText.h"
#include "platform/IniFile.h"

// Moves the caller-ID setup between DRTYPE.INI and the array the setup window edits, and supports
// the choice of ports. Reading and writing build their keys with the same helpers, so each value
// returns to the slot it came from. writeCidSetup does not test for shared ports; a caller that
// wants this refused must ask cidPortsClash first.
CidSetupValues readCidSetup() {
  IniFile ini(cidSettingsFile());
  CidSetupValues values;
  for (int port = 1; port <= kCidPortCount; ++port) {
    CidSetupPort& p = values[port - 1];
    p.name = ini.readString("SET", cidPortKey("DRS_CIDPORT", port), "COM" + std::to_string(port));
    p.device = readCidDevice(ini, port);
    p.labels = readCidLineLabels(ini, port);
  }
  return values;
}

bool writeCidSetup(const CidSetupValues& values) {
  IniFile ini(cidSettingsFile());
  bool ok = true;
  for (int port = 1; port <= kCidPortCount; ++port) {
    const CidSetupPort& p = values[port - 1];
    // &= still runs the write when ok is already false, so one failure does not skip the remaining
    // keys.
    ok &= ini.writeString("SET", cidPortKey("DRS_CIDPORT", port), p.name);
    ok &= writeCidDevice(ini, port, p.device);
  }
  for (int port = 1; port <= kCidPortCount; ++port) {
    for (int channel = 1; channel <= 4; ++channel) {
      ok &= ini.writeString("SET", "DRS_CIDTEL" + std::to_string(cidLabelKeyNumber(port, channel)),
                            values[port - 1].labels[channel - 1]);
    }
  }
  return ok;
}

bool cidPortsClash(const CidSetupValues& values) {
  std::array<std::string, kCidPortCount> names;
  // Ports without a device get distinct fillers, "XXX1" to "XXX4", so two switched-off ports both
  // named "COM1" do not clash.
  for (int i = 0; i < kCidPortCount; ++i)
    names[i] = values[i].device > 0 ? TrimStr(values[i].name) : "XXX" + std::to_string(i + 1);
  for (int i = 0; i < kCidPortCount; ++i)
    for (int j = i + 1; j < kCidPortCount; ++j)
      if (names[i] == names[j]) return true;
  return false;
}

QStringList ListSerialPorts() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    QString path = info.systemLocation();
    QString name = path;
    // The inverse of serialDevicePath: "/dev/ttyS2" becomes "COM3". The length test keeps
    // "/dev/ttyS12" from passing as "COM2".
    if (path.size() == 10 && path.startsWith("/dev/ttyS") && path[9] >= '0' && path[9] <= '3')
      name = QStringLiteral("COM%1").arg(path[9].digitValue() + 1);
    if (!ports.contains(name)) ports << name;
  }
  return ports;
}
