// The relay datagram a network client receives: told apart from any other
// datagram by its two kind bytes alone, and every number a station relays
// reads back as a relay datagram carrying that number.
#include "FuzzCheck.h"
#include "dispatch/callerid/CallRelay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view datagram = fuzzBytes(data, size);
  const bool relay = size >= 2 && data[0] == 0x00 && data[1] == 0xFF;
  fuzzCheck(isRelayDatagram(datagram) == relay, "the kind bytes decide");
  const std::string sent = relayDatagram(datagram);
  fuzzCheck(isRelayDatagram(sent) && std::string_view(sent).substr(2) == datagram,
            "a relayed number reads back");
  return 0;
}
