// The caller-ID setup as the setup window edits it: per port the name, the
// device entry (0 = no device, 1..6 = the device types) and four line
// labels, moved between DRTYPE.INI [SET] and the window.
#pragma once

#include <QStringList>
#include <array>
#include <string>

#include "dispatch/callerid/CidPortSettings.h"

struct CidSetupPort {
  std::string name;
  int device = 0;
  std::array<std::string, 4> labels;
};
using CidSetupValues = std::array<CidSetupPort, kCidPortCount>;

// Reads the keys (defaults "COMn", no device, "TEL1".."TEL4"); the device
// follows readCidDevice, the rule the station runs by.
CidSetupValues readCidSetup();
// Writes every key; a port without device is stored switched off, type 0.
// False when the file cannot be written.
bool writeCidSetup(const CidSetupValues& values);

// True when two ports with a device share a name (trimmed, case-sensitive).
bool cidPortsClash(const CidSetupValues& values);

// The PC's serial ports: /dev/ttyS0../dev/ttyS3 as "COM1".."COM4", others
// by their device path.
QStringList ListSerialPorts();
