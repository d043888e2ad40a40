// The caller-ID keys of DRTYPE.INI [SET] in the program's LOG folder: which
// of the four ports are switched on, their names, device types and line
// labels, and whether a known customer's call counts as a trip.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

class IniFile;

inline constexpr int kCidPortCount = 4;

struct CidPortConfig {
  bool enabled = false;               // DRS_CIDOKn is "Y"
  std::string name;                   // DRS_CIDPORTn: "COM1".."COM4" or a device path
  std::string lineName;               // what one-line calls are logged under (cidLineName)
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
// The name port (1..4) called `portName` logs its calls under (the log's
// "채널", 5 bytes wide): the name itself, but for a device path (a name
// beginning with "/", which would log as "/dev/") the slot's "COM1".."COM4".
std::string cidLineName(const std::string& portName, int port);

// The one rule for a port's DRS_CIDOKn and DRS_CIDTYPEn values, read alike
// by the station and by the setup window:
// - the port is switched on only when DRS_CIDOKn is "Y" (as stored);
// - its device type is DRS_CIDTYPEn when that is one of "1".."6", else 1
//   (so a port switched on with "0", "9" or junk runs, and shows, as type 1).
bool cidPortSwitchedOn(std::string_view ok);
int cidDeviceType(std::string_view type);
// The device of port (1..4) as the setup window lists it: 0 when the port
// is switched off, else its device type.
int readCidDevice(const IniFile& ini, int port);
// Stores the device of port (1..4) so that readCidDevice and the station
// read it back: 0 is "N" and type "0", 1..6 is "Y" and that type.
// REQUIRES: 0 <= device <= 6. False when the file cannot be written.
bool writeCidDevice(IniFile& ini, int port, int device);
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
