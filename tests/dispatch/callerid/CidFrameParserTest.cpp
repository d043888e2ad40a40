// Frame parsers of the six caller-ID boxes: byte chunks in, calls out.
#include <gtest/gtest.h>

#include "dispatch/callerid/CidFrameParser.h"

// GoogleTest finds this by the namespace of CidCall, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const CidCall& call, std::ostream* os) {
  *os << "(" << call.label << ", \"" << call.number << "\")";
}

namespace {

const std::string N = "0312345678";  // a caller's number of ten digits

// Takes bytes as numbers, so control codes and values above 0x7F can stand beside digits without
// an escape swallowing them.
std::string s(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(char(b));
  return out;
}

// Type 2 boxes send each digit as 0x40 + digit.
std::string shifted(const std::string& digits) {
  std::string out;
  // The digit 3 becomes 0x43. A shifted 0 is 0x40 and so differs from the plain 0 (0x30) that ends
  // a type 2 frame.
  for (char c : digits) out.push_back(char(c - '0' + 0x40));
  return out;
}

// Type 4, line 2: digits as 0x70 + digit.
std::string line2(const std::string& digits) {
  std::string out;
  for (char c : digits) out.push_back(char(c - '0' + 0x70));
  return out;
}

// The chunks go one after another into the same parser, and calls lists what all of them together
// must give, in order.
struct Case {
  const char* name;
  int type;
  std::vector<std::string> chunks;
  std::vector<CidCall> calls;
};

// Types 1 and 2 report under the port's name COM3. The other types pick one of the four line
// labels by the channel in the frame.
CidLineLabels labels() { return {"COM3", {"LINE1", "LINE2", "LINE3", "LINE4"}}; }

// In type 3 the channel follows the bracket, a backspace must stand at offset 4, ten characters
// are skipped and the number starts at offset 15. A frame ending before that counts as withheld.
// Type 6 is 0x07, 0, 1, the channel digit, a colon, then the number up to the carriage return.
std::vector<Case> cases() {
  // Seventy digits are more than a frame may hold, so the parsers must drop it and still read the
  // next frame.
  const std::string over(70, '5');
  return {
      {"t1 one frame", 1, {"b123" + N + "\r"}, {{"COM3", N}}},
      {"t1 noise then two frames in one chunk",
       1,
       {"xb123" + N + "\rb999021234\r"},
       {{"COM3", N}, {"COM3", "021234"}}},
      {"t1 split over three chunks",
       1,
       {"b1", "23" + N.substr(0, 4), N.substr(4) + "\r"},
       {{"COM3", N}}},
      {"t1 start byte restarts a frame", 1, {"b12b123" + N + "\r"}, {{"COM3", N}}},
      {"t1 short frame is withheld", 1, {"b12\r"}, {{"COM3", ""}}},
      {"t1 overlong frame dropped, next one read",
       1,
       {"b123" + over + "\r", "b123" + N + "\r"},
       {{"COM3", N}}},
      {"t1 CR outside a frame", 1, {"\r\r" + N}, {}},
      {"t2 shifted digits", 2, {s({'O', 0x40, 0x42, 0x41, '0'})}, {{"COM3", "021"}}},
      {"t2 two frames split",
       2,
       {"O" + shifted(N).substr(0, 3), shifted(N).substr(3) + "0O", shifted("0212") + "0"},
       {{"COM3", N}, {"COM3", "0212"}}},
      {"t3 complete frame", 3, {"[2xx\b0123456789" + N + "\b]"}, {{"LINE2", N}}},
      {"t3 number cut at BEL", 3, {"[4xx\b0123456789" + N + "\a99]"}, {{"LINE4", N}}},
      {"t3 no BS at 4: ']' is data", 3, {"[1xxx]0123456789" + N + "]"}, {}},
      {"t3 withheld P", 3, {"[1xx\b0123456789P\b]"}, {{"LINE1", ""}}},
      {"t3 fourteen characters", 3, {"[1xx\b0123456789]"}, {{"LINE1", ""}}},
      {"t3 split at the BS", 3, {"[3xx", "\b0123456789" + N, "\b]"}, {{"LINE3", N}}},
      {"t4 withheld on line 1", 4, {s({0x10, '?', 0x1F})}, {{"LINE1", ""}}},
      {"t4 line 2 digits", 4, {s({0x50, 0x70, 0x71, 0x72, 0x73, 0x5F})}, {{"LINE2", "0123"}}},
      {"t4 three digits give no call", 4, {s({0x10, '1', '2', 0x1F})}, {}},
      {"t4 repeated end reports again",
       4,
       {s({0x10}) + N + s({0x1F}), s({0x1F})},
       {{"LINE1", N}, {"LINE1", N}}},
      {"t4 both lines interleaved",
       4,
       {s({0x10, 0x50}) + N.substr(0, 5) + line2("0212"), N.substr(5) + s({0x1F, 0x5F})},
       {{"LINE1", N}, {"LINE2", "0212"}}},
      {"t4 bytes of lines 3 and 4 ignored",
       4,
       {s({0x10, 0x90, 0xB1}) + N + s({0xB5, 0x1F})},
       {{"LINE1", N}}},
      {"t4 overlong line dropped", 4, {s({0x10}) + over + s({0x1F})}, {}},
      {"t5 blank skipped", 5, {s({0x02, '2', ' ', '-'}) + N + s({0x03})}, {{"LINE2", N}}},
      {"t5 withheld", 5, {s({0x02, '1', '-', 'P', 0x03})}, {{"LINE1", ""}}},
      {"t5 two frames in one chunk",
       5,
       {s({0x02, '1', '-'}) + N + s({0x03, 0x02, '3', '-'}) + "0212" + s({0x03})},
       {{"LINE1", N}, {"LINE3", "0212"}}},
      {"t6 frame", 6, {s({0x07, '0', '1', '2', ':'}) + N + "\r"}, {{"LINE2", N}}},
      {"t6 no colon: no call", 6, {s({0x07, '0', '1', '2', '-'}) + N + "\r"}, {}},
      {"t6 split and garbage",
       6,
       {"zz\r", s({0x07, '0', '1'}), s({'4', ':'}) + N, "\r"},
       {{"LINE4", N}}},
      {"t6 overlong dropped", 6, {s({0x07, '0', '1', '1', ':'}) + over + "\r"}, {}},
  };
}

TEST(CidFrameParser, DeviceFramesGiveLabelAndNumber) {
  for (const Case& c : cases()) {
    // A new parser for each case, so an unfinished frame can't reach the next one.
    auto parser = makeCidFrameParser(c.type, labels());
    std::vector<CidCall> got;
    for (const std::string& chunk : c.chunks) {
      // One chunk may finish no call, one or several, so the results are gathered over all chunks.
      for (CidCall& call : parser->feed(chunk)) got.push_back(std::move(call));
    }
    EXPECT_EQ(got, c.calls) << c.name;
  }
}

TEST(CidFrameParser, UnknownTypesRunAsTheOvalBox) {
  // Values outside 1 to 6 are accepted and read as type 1 frames.
  for (int type : {0, 7, 9, -1}) {
    auto parser = makeCidFrameParser(type, labels());
    EXPECT_EQ(parser->feed("b123" + N + "\r"), (std::vector<CidCall>{{"COM3", N}})) << type;
  }
}

TEST(CidFrameParser, BadChannelKeepsThePreviousLabel) {
  auto parser = makeCidFrameParser(5, labels());
  // Before any channel the label is the port's name.
  EXPECT_EQ(parser->feed(s({0x02, '9', '-'}) + N + s({0x03})), (std::vector<CidCall>{{"COM3", N}}));
  // Just sets the channel to 3; the call it returns is not looked at. The next frame has x as its
  // channel and must keep LINE3.
  parser->feed(s({0x02, '3', '-', '1', '2', 0x03}));
  EXPECT_EQ(parser->feed(s({0x02, 'x', '-'}) + N + s({0x03})),
            (std::vector<CidCall>{{"LINE3", N}}));
}

TEST(CidFrameParser, PortsKeepSeparateFrames) {
  // Two ports receiving interleaved halves of their own frames.
  auto a = makeCidFrameParser(1, {"COM1", {}});
  auto b = makeCidFrameParser(1, {"COM2", {}});
  EXPECT_TRUE(a->feed("b123031").empty());
  EXPECT_TRUE(b->feed("b123021").empty());
  // The header b123 is skipped, and 031 joined with 1112222 gives 0311112222. A buffer shared by
  // both parsers would mix in the 021 of the other port.
  EXPECT_EQ(a->feed("1112222\r"), (std::vector<CidCall>{{"COM1", "0311112222"}}));
  EXPECT_EQ(b->feed("1113333\r"), (std::vector<CidCall>{{"COM2", "0211113333"}}));
}

}  // namespace
