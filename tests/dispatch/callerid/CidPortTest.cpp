// A caller-ID port: the device a configured name stands for and the text the
// operator's messages name the port with.
#include <gtest/gtest.h>

#include "dispatch/callerid/CidPort.h"

namespace {

// Checks a caller-ID port without any hardware: the device path made from a configured name, the
// speed and message text that follow from the device type, and a failed open. The ports get an
// empty call handler, as no test receives a call.
TEST(CidPort, DeviceOfAConfiguredName) {
  // COM1 to COM4 count from zero as ttyS0 to ttyS3, in either case. COM10 must not be taken for
  // COM1, and a full path passes unchanged.
  struct Case {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},   {"COM4", "/dev/ttyS3"},      {"com2", "/dev/ttyS1"},
      {"COM5", "/dev/COM5"},    {"COM10", "/dev/COM10"},     {"/dev/pts/7", "/dev/pts/7"},
      {"/tmp/box", "/tmp/box"}, {"ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(serialDevicePath(c.name), QString::fromUtf8(c.device)) << c.name;
}

TEST(CidPort, SpeedAndPortTextByDeviceType) {
  // Types 0 and 9 fall back to the speed and plain text of type 1.
  struct Case {
    int type;
    int baud;
    const char* text;
  } cases[] = {
      {1, 9600, "COM2"},
      {2, 4800, "COM2"},
      {3, 4800, "COM2\r통신채널 : 2/4 CH"},
      {4, 19200, "COM2\r통신채널 : 2 CH"},
      {5, 19200, "COM2\r통신채널 : USB 1/2/4 CH"},
      {6, 19200, "COM2\r통신채널 : LDK-50/60/100"},
      {0, 9600, "COM2"},
      {9, 9600, "COM2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cidDeviceInfo(c.type).baudRate, c.baud) << c.type;
    CidPortConfig config;
    config.name = "COM2";
    config.deviceType = c.type;
    CidPort port(config, [](const CidCall&) {});
    EXPECT_EQ(port.portText(), QString::fromUtf8(c.text)) << c.type;
  }
}

TEST(CidPort, AMissingDeviceDoesNotOpen) {
  CidPortConfig config;
  config.name = "/nonexistent/caller-id-box";
  CidPort port(config, [](const CidCall&) {});
  EXPECT_FALSE(port.open());
  EXPECT_FALSE(port.isOpen());
}

}  // namespace
