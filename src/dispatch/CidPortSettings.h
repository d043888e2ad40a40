// The caller-ID keys of DRTYPE.INI [SET] in the program's LOG folder: which
// of the four ports are switched on, their names, device types and line
// labels, and whether a known customer's call counts as a trip.
#pragma once

#include <array>
#include <filesystem>
#include <string>

class IniFile;

inline constexpr int kCidPortCount = 4;

struct CidPortConfig {
  bool enabled = false;               // DRS_CIDOKn is "Y"
  std::string name;                   // DRS_CIDPORTn: "COM1".."COM4" or a device path
  int deviceType = 1;                 // 1..6 (stored values outside 2..6 run as 1)
  std::array<std::string, 4> labels;  // DRS_CIDTEL keys of channels 1..4
};

struct CidPortSettings {
  std::array<CidPortConfig, kCidPortCount> ports;
  bool countCalls = false;  // DRS_CALLINC
};

// DRTYPE.INI in the program's LOG folder.
std::filesystem::path cidSettingsFile();

// The DRS_CIDTEL key number of channel (1..4) of port (1..4): port 1 uses
// 1-4, port 2 5-8, port 3 10-13, port 4 15-18.
int cidLabelKeyNumber(int port, int channel);
// "DRS_CIDOK", "DRS_CIDOK2" ...: the key of a per-port setting.
std::string cidPortKey(const char* stem, int port);
// The four line labels of port (1..4) in `ini`, "TEL1".."TEL4" where missing.
std::array<std::string, 4> readCidLineLabels(const IniFile& ini, int port);

// Reads every key above, with the defaults for missing keys; creates the
// LOG folder when missing. Never fails.
CidPortSettings LoadCidPortSettings();

// The line-speed and message text of each device type.
struct CidDeviceInfo {
  int baudRate;
  const char* channelText;  // UTF-8; empty for one-line boxes
};
CidDeviceInfo cidDeviceInfo(int deviceType);
