// Reading the caller-ID port settings.
#include "dispatch/callerid/CidPortSettings.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

// Maps the four ports to their keys in DRTYPE.INI and interprets the stored values. cidPortKey and
// cidLabelKeyNumber form the key names, while cidPortSwitchedOn and cidDeviceType judge the
// values. Both LoadCidPortSettings and readCidDevice go through those two judges, so a change to
// the rule belongs there to keep the readers in step. Ports and channels count from 1 in arguments
// and keys but from 0 in the arrays.
std::filesystem::path cidSettingsFile() {
  return paths::resolve(paths::programLogFolder(), "DRTYPE.INI");
}

int cidLabelKeyNumber(int port, int channel) {
  // The blocks are not evenly spaced: 9 and 14 stay unused. Port 3, channel 2 gives 10 + 2 - 1 =
  // 11. The port indexes this array directly, so it must be 1 to 4.
  static constexpr int kFirst[kCidPortCount] = {1, 5, 10, 15};
  return kFirst[port - 1] + channel - 1;
}

std::string cidPortKey(const char* stem, int port) {
  return port == 1 ? std::string(stem) : stem + std::to_string(port);
}

std::string cidLineName(const std::string& portName, int port) {
  if (!portName.empty() && portName[0] == '/') return "COM" + std::to_string(port);
  return portName;
}

bool cidPortSwitchedOn(std::string_view ok) { return ok == "Y"; }

int cidDeviceType(std::string_view type) {
  // The length test comes first, so an empty value is not indexed and "12" falls back to 1.
  return type.size() == 1 && type[0] >= '1' && type[0] <= '6' ? type[0] - '0' : 1;
}

int readCidDevice(const IniFile& ini, int port) {
  if (!cidPortSwitchedOn(ini.readString("SET", cidPortKey("DRS_CIDOK", port), "N"))) return 0;
  return cidDeviceType(ini.readString("SET", cidPortKey("DRS_CIDTYPE", port), "1"));
}

bool writeCidDevice(IniFile& ini, int port, int device) {
  // The result is held in ok so that the type is written even when this write fails. Device 0
  // stores type "0", which cidDeviceType would read as 1; the "N" makes readCidDevice return 0
  // before that.
  bool ok = ini.writeString("SET", cidPortKey("DRS_CIDOK", port), device > 0 ? "Y" : "N");
  return ini.writeInteger("SET", cidPortKey("DRS_CIDTYPE", port), device) && ok;
}

std::array<std::string, 4> readCidLineLabels(const IniFile& ini, int port) {
  std::array<std::string, 4> labels;
  for (int channel = 1; channel <= 4; ++channel) {
    labels[channel - 1] =
        ini.readString("SET", "DRS_CIDTEL" + std::to_string(cidLabelKeyNumber(port, channel)),
                       "TEL" + std::to_string(channel));
  }
  return labels;
}

CidPortSettings LoadCidPortSettings() {
  std::error_code ignored;
  // With an error_code the call reports failure instead of throwing, so a folder that cannot be
  // made does not stop the load.
  std::filesystem::create_directories(paths::programLogFolder(), ignored);
  IniFile ini(cidSettingsFile());
  CidPortSettings settings;
  for (int port = 1; port <= kCidPortCount; ++port) {
    CidPortConfig& config = settings.ports[port - 1];
    config.enabled = cidPortSwitchedOn(ini.readString("SET", cidPortKey("DRS_CIDOK", port), "N"));
    config.name =
        ini.readString("SET", cidPortKey("DRS_CIDPORT", port), "COM" + std::to_string(port));
    config.lineName = cidLineName(config.name, port);
    std::string type = ini.readString("SET", cidPortKey("DRS_CIDTYPE", port), "1");
    // Filled in for switched-off ports as well, so users must check enabled and not rely on the
    // type.
    config.deviceType = cidDeviceType(type);
    config.labels = readCidLineLabels(ini, port);
  }
  settings.countCalls = ini.readInteger("SET", "DRS_CALLINC", 0) != 0;
  return settings;
}

CidDeviceInfo cidDeviceInfo(int deviceType) {
  switch (deviceType) {
    case 2:
      return {4800, ""};
    case 3:
      return {4800, "통신채널 : 2/4 CH"};
    case 4:
      return {19200, "통신채널 : 2 CH"};
    case 5:
      return {19200, "통신채널 : USB 1/2/4 CH"};
    case 6:
      return {19200, "통신채널 : LDK-50/60/100"};
    // Type 1 and any value outside 2 to 6 land here, in line with cidDeviceType's fallback.
    default:
      return {9600, ""};
  }
}
