// Cuts callers' numbers out of the byte stream of one caller-ID box.
//
// Each open port owns its own parser, so frames of different ports never
// mix. A parser is fed the bytes of each read in arrival order (in chunks of
// any size: a frame may be split over reads, and one read may hold several
// frames) and answers the calls completed by those bytes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One call cut out of a frame: the line label (the port's name for one-line
// boxes, the channel's label otherwise) and the number, empty when the
// caller withheld it.
struct CidCall {
  std::string label;
  std::string number;
  bool operator==(const CidCall&) const = default;
};

// The names a port's calls are labelled with.
struct CidLineLabels {
  std::string portName;                // the port's name as configured ("COM1")
  std::array<std::string, 4> channel;  // labels of channels 1 to 4
};

// A frame that grows past this many bytes without its end mark is dropped.
inline constexpr size_t kMaxCidFrameBytes = 64;

class CidFrameParser {
 public:
  explicit CidFrameParser(CidLineLabels labels);
  virtual ~CidFrameParser() = default;

  // Runs the device's frame rules over `bytes`; returns the calls completed,
  // in order. Bytes that fit no rule are dropped; an unfinished frame waits
  // for the next chunk.
  std::vector<CidCall> feed(std::string_view bytes);

 protected:
  virtual void take(unsigned char b) = 0;
  // Records a call with the current line label.
  void deliver(std::string number);
  // Sets the current label from a channel character '1'..'4'; any other
  // character keeps the label of the previous call.
  void selectChannel(char channel);
  void selectPort() { label_ = labels_.portName; }

  const CidLineLabels labels_;

 private:
  std::string label_;
  std::vector<CidCall> calls_;
};

// The parser of a device type as stored in DRTYPE.INI ("1" .. "6"); any
// other value is run as type 1.
std::unique_ptr<CidFrameParser> makeCidFrameParser(int deviceType, CidLineLabels labels);
