// Reading the caller-ID port keys of DRTYPE.INI: defaults, the per-port key
// names, the line-label blocks and the device types that run as type 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempDir.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "dispatch/callerid/CidSetup.h"
#include "platform/IniFile.h"

namespace {

// Checks how the caller-ID keys of DRTYPE.INI turn into port settings. Each test runs in a
// temporary program folder, writes raw strings into the "SET" section and then loads them; dir
// stands before home because home is built from its path. The later tests read the same keys
// through both the station's loader and the setup window's reader, so that the two cannot drift
// apart.
struct PortSettings : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
};

TEST_F(PortSettings, MissingKeysGiveTheDefaults) {
  CidPortSettings s = LoadCidPortSettings();
  // Nothing has been written here, yet the LOG folder must exist once the settings have been
  // loaded.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "LOG"));
  for (int port = 1; port <= kCidPortCount; ++port) {
    const CidPortConfig& c = s.ports[port - 1];
    EXPECT_FALSE(c.enabled) << port;
    EXPECT_EQ(c.name, "COM" + std::to_string(port));
    EXPECT_EQ(c.deviceType, 1) << port;
    EXPECT_EQ(c.labels, (std::array<std::string, 4>{"TEL1", "TEL2", "TEL3", "TEL4"})) << port;
  }
  EXPECT_FALSE(s.countCalls);
}

TEST_F(PortSettings, EachPortReadsItsOwnKeysAndLabelBlock) {
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  // These are the keys of each port's second label. The blocks start at 1, 5, 10 and 15, so port 2
  // ends at 8 and port 3 starts at 10; number 9 belongs to no port and its value must not turn up
  // in any label.
  const char* const labelKeys[kCidPortCount] = {"DRS_CIDTEL2", "DRS_CIDTEL6", "DRS_CIDTEL11",
                                                "DRS_CIDTEL16"};
  for (int port = 1; port <= kCidPortCount; ++port) {
    std::string n = std::to_string(port);
    ini.writeString("SET", cidPortKey("DRS_CIDOK", port), port % 2 ? "Y" : "N");
    ini.writeString("SET", cidPortKey("DRS_CIDPORT", port), "/dev/pts/" + n);
    // Gives types 3 to 6, a different one for each port, so a value read from another port's key
    // would show.
    ini.writeString("SET", cidPortKey("DRS_CIDTYPE", port), std::to_string(port + 2));
    ini.writeString("SET", labelKeys[port - 1], "P" + n + "C2");
  }
  ini.writeString("SET", "DRS_CIDTEL9", "GAP");  // between the blocks of ports 2 and 3
  CidPortSettings s = LoadCidPortSettings();
  for (int port = 1; port <= kCidPortCount; ++port) {
    const CidPortConfig& c = s.ports[port - 1];
    std::string n = std::to_string(port);
    EXPECT_EQ(c.enabled, port % 2 == 1) << port;
    EXPECT_EQ(c.name, "/dev/pts/" + n);
    EXPECT_EQ(c.deviceType, port + 2);
    EXPECT_EQ(c.labels, (std::array<std::string, 4>{"TEL1", "P" + n + "C2", "TEL3", "TEL4"}));
  }
}

// Types 1 to 6 are kept and anything else runs as 1. "23" must not be read by its first digit,
// which would give 2. The count flag is on for the numbers 1 and 2 and off for 0, empty or
// non-numeric text.
TEST_F(PortSettings, StoredValuesThatReadOtherwise) {
  struct Case {
    const char* type;
    int deviceType;
    const char* callInc;
    bool countCalls;
  } cases[] = {
      {"2", 2, "1", true}, {"6", 6, "2", true},   {"7", 1, "0", false},
      {"0", 1, "", false}, {"23", 1, "x", false}, {"", 1, "1", true},
  };
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  for (const Case& c : cases) {
    ini.writeString("SET", "DRS_CIDTYPE", c.type);
    ini.writeString("SET", "DRS_CALLINC", c.callInc);
    ini.writeString("SET", "DRS_CIDOK", "y");  // flags are "Y" or read as "N"
    CidPortSettings s = LoadCidPortSettings();
    EXPECT_EQ(s.ports[0].deviceType, c.deviceType) << c.type;
    EXPECT_EQ(s.countCalls, c.countCalls) << c.callInc;
    EXPECT_FALSE(s.ports[0].enabled);
  }
}

// A name that is a path is logged under the slot's COM name: "/dev/ttyUSB0" on port 2 gives COM2
// and "/dev/pts/3" on port 4 gives COM4. A name without a path stays as it is, even "COM2" on port
// 1.
TEST_F(PortSettings, ADevicePathLogsItsCallsUnderItsSlotName) {
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  const char* const names[kCidPortCount] = {"COM2", "/dev/ttyUSB0", "ttyUSB1", "/dev/pts/3"};
  const char* const lines[kCidPortCount] = {"COM2", "COM2", "ttyUSB1", "COM4"};
  for (int port = 1; port <= kCidPortCount; ++port)
    ini.writeString("SET", cidPortKey("DRS_CIDPORT", port), names[port - 1]);
  CidPortSettings s = LoadCidPortSettings();
  for (int port = 1; port <= kCidPortCount; ++port) {
    EXPECT_EQ(s.ports[port - 1].name, names[port - 1]);
    EXPECT_EQ(s.ports[port - 1].lineName, lines[port - 1]) << port;
  }
}

// The setup window and the station read one stored pair alike: what the
// window shows is what the station runs.
TEST_F(PortSettings, StationAndSetupWindowReadThePortKeysAlike) {
  struct Case {
    const char* ok;
    const char* type;
    int device;  // 0: switched off
  } cases[] = {
      {"Y", "3", 3}, {"Y", "1", 1}, {"Y", "6", 6},   {"Y", "0", 1}, {"Y", "9", 1},
      {"Y", "", 1},  {"Y", "x", 1}, {"Y", "23", 1},  {"y", "3", 0}, {"N", "3", 0},
      {"", "3", 0},  {"1", "3", 0}, {"YES", "3", 0},
  };
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ok) + "/" + c.type);
    ini.writeString("SET", "DRS_CIDOK2", c.ok);
    ini.writeString("SET", "DRS_CIDTYPE2", c.type);
    // Index 1 is port 2, whose keys end in 2; port 1's keys carry no number.
    const CidPortConfig station = LoadCidPortSettings().ports[1];
    EXPECT_EQ(readCidSetup()[1].device, c.device);
    EXPECT_EQ(station.enabled, c.device > 0);
    // The type is compared only for a port that is on, because the window's 0 has no matching
    // station type.
    if (c.device > 0) {
      EXPECT_EQ(station.deviceType, c.device);
    }
  }
}

TEST_F(PortSettings, WhatTheSetupWindowWritesReadsBackTheSame) {
  for (int device = 0; device <= 6; ++device) {
    // The whole set is read first and one port changed, since writing takes the values of all the
    // ports together.
    CidSetupValues values = readCidSetup();
    values[2].device = device;
    ASSERT_TRUE(writeCidSetup(values));
    EXPECT_EQ(readCidSetup()[2].device, device);
    const CidPortConfig station = LoadCidPortSettings().ports[2];
    EXPECT_EQ(station.enabled, device > 0) << device;
    // Switched off, the window's device is 0 while the station still reports type 1, so enabled is
    // what tells the two apart.
    EXPECT_EQ(station.deviceType, std::max(device, 1)) << device;
  }
}

}  // namespace
