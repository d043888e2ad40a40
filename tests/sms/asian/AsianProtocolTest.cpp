// The TCP service's framing: byte images of every request, hostile fields,
// replies split at every byte, short and over-long lines, typed replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestText.h"
#include "sms/asian/AsianProtocol.h"

namespace {

using namespace sms::asian;
using namespace std::string_literals;

// Checks both directions of a line protocol whose fields each end in ETX (\x03). Request builders
// are compared byte for byte, including fields that contain the protocol's own separators. On the
// way back, ReplySplitter turns arriving chunks into lines, ReplyFields and the small reply
// functions take a line apart, and the typed parsers fill structs from it. Missing or malformed
// parts of a reply end as empty text, 0 or a NUL code.
TEST(AsianProtocol, RequestsHaveTheirByteImages) {
  // Filled by position: name, telephone, resident number, company, e-mail, address. The requests
  // below carry them in the same order.
  MemberDetails m{cp("홍길동"),   "0212345678", "8001011234567",
                  cp("한빛택시"), "a@b.kr",     cp("서울")};
  struct Case {
    const char* what;
    std::string request;
    std::string bytes;
  };
  // Literals are broken after \x03 where a hex digit follows, since a hex escape takes in as many
  // hex digits as it finds: "\x033" would be one character. Login, member read, sign-up and change
  // put ID and password in lower case, whereas the blank at the end of a message is kept.
  const std::vector<Case> cases = {
      {"login", loginRequest("Office", "PaSS"),
       "CI\x03"
       "3\x03office\x03pass\x03\r\n"},
      {"member read", memberReadRequest("ID", "PW"),
       "CI\x03"
       "1\x03id\x03pw\x03\r\n"},
      {"sign up", signUpRequest("ID", "PW", m),
       "CC\x03id\x03pw\x03" + cp("홍길동") +
           "\x03"
           "0212345678\x03"
           "8001011234567\x03" +
           cp("한빛택시") +
           "\x03"
           "a@b.kr\x03" +
           cp("서울") + "\x03vantorel\x03vantorel\x03\r\n"},
      {"find id", findIdRequest(cp("홍길동"), "8001011234567"),
       "CS\x03" + cp("홍길동") +
           "\x03"
           "8001011234567\x03\r\n"},
      {"change", changeRequest("NEW", m),
       "CU\x03new\x03" + cp("홍길동") +
           "\x03"
           "0212345678\x03"
           "8001011234567\x03" +
           cp("한빛택시") +
           "\x03"
           "a@b.kr\x03" +
           cp("서울") + "\x03\r\n"},
      {"send", sendRequest("01012345678", "0212345678", cp("안녕 ")),
       "S1\x03"
       "01012345678\x03"
       "0212345678\x03" +
           cp("안녕 ") + "\x03\r\n"},
      {"keep-alive", keepAliveRequest(), "ZZ\x03\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.request, c.bytes);
  }
}

TEST(AsianProtocol, HostileFieldsNeverSplitARequest) {
  // The s suffix keeps the NUL and the text after it; a plain literal would end at the NUL. CR,
  // LF, ETX and NUL are all taken out, which leaves "line1line2ZZtail".
  const std::string hostile = "line1\nline2\r\x03ZZ\x03\r\n\0tail"s;
  const std::string request = sendRequest("010\n1234567", "02\x03", hostile);
  EXPECT_EQ(request,
            "S1\x03"
            "0101234567\x03"
            "02\x03line1line2ZZtail\x03\r\n");
  EXPECT_EQ(request.find('\n'), request.size() - 1);
  // One ETX after the command and one after each of the three fields. More would mean that a field
  // had made an extra one.
  EXPECT_EQ(std::count(request.begin(), request.end(), '\x03'), 4);
}

std::vector<std::string> splitAll(const std::vector<std::string>& chunks) {
  // One splitter serves all chunks, because a line begun in one chunk may end in a later one.
  // Lines are copied into strings, so the result does not rest on the splitter's buffer.
  ReplySplitter splitter;
  std::vector<std::string> lines;
  for (const std::string& chunk : chunks)
    splitter.feed(chunk, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(AsianProtocol, RepliesSplitAtEveryPositionReadTheSame) {
  const std::string stream =
      "ci\x03"
      "0\x03"
      "name\x03\r\nmm\x03\nci\x03"
      "3\x03\r\n"s;
  // LF alone ends a line and a CR before it stays in the text, so the fields have to be read up to
  // their ETX.
  const std::vector<std::string> whole = {
      "ci\x03"
      "0\x03name\x03\r",
      "mm\x03",
      "ci\x03"
      "3\x03\r"};
  EXPECT_EQ(splitAll({stream}), whole);
  // Tries every pair of cuts, including empty chunks: 23 bytes give 24 positions and 300 pairs.
  for (size_t at = 0; at <= stream.size(); ++at) {
    for (size_t second = at; second <= stream.size(); ++second) {
      SCOPED_TRACE(std::to_string(at) + "," + std::to_string(second));
      EXPECT_EQ(
          splitAll({stream.substr(0, at), stream.substr(at, second - at), stream.substr(second)}),
          whole);
    }
  }
}

TEST(AsianProtocol, OverLongLinesAreDroppedUpToTheirLineEnd) {
  // 1022 characters is the longest line kept; at 1023 the whole line is dropped, not shortened,
  // and the next one is read as usual.
  const std::string longest(1022, 'x');
  EXPECT_EQ(splitAll({longest + "\nok\n"}), (std::vector<std::string>{longest, "ok"}));
  const std::string tooLong(1023, 'y');
  EXPECT_EQ(splitAll({tooLong + "\nok\n"}), (std::vector<std::string>{"ok"}));
  // Arriving in pieces, with no line end for a long while.
  std::vector<std::string> chunks(5, std::string(400, 'z'));
  // After 2000 bytes without a line end, "tail" still belongs to the dropped line. Reading starts
  // again behind its LF, with "after".
  chunks.push_back("tail\nafter\n");
  EXPECT_EQ(splitAll(chunks), (std::vector<std::string>{"after"}));
  // A NUL ends the line's text.
  EXPECT_EQ(splitAll({"ab\0cd\n"s}), (std::vector<std::string>{"ab"}));
}

TEST(AsianProtocol, FieldsNeverReadPastTheLine) {
  ReplyFields fields(
      "ci\x03"
      "0\x03last");
  EXPECT_EQ(fields.next(), "ci");
  EXPECT_EQ(fields.next(), "0");
  // "last" is not returned, as a field counts only when its ETX has arrived. Further calls keep
  // giving "".
  EXPECT_EQ(fields.next(), "");  // no ETX follows
  EXPECT_EQ(fields.next(), "");
  EXPECT_EQ(replyCode("ci"), '\0');
  EXPECT_EQ(replyCode(""), '\0');
  // The code, unlike a field, needs no ETX behind it, just the one before it.
  EXPECT_EQ(replyCode("ci\x03"
                      "2"),
            '2');
  EXPECT_EQ(replyName("\x03"
                      "0"),
            "");
  EXPECT_EQ(replyName("cc"), "");
}

TEST(AsianProtocol, TypedReplies) {
  LoginReply full = parseLoginReply(
      "ci\x03"
      "0\x03" +
      cp("홍길동") +
      "\x03"
      "021234\x03"
      "co\x03"
      "e@x\x03"
      "2027.01.31\x03"
      "1500\x03"
      "addr\x03\r");
  EXPECT_EQ(full.code, '0');
  EXPECT_EQ(full.name, cp("홍길동"));
  EXPECT_EQ(full.telephone, "021234");
  EXPECT_EQ(full.expiry, "2027.01.31");
  EXPECT_EQ(full.remaining, 1500);
  EXPECT_EQ(full.address, "addr");

  LoginReply bare = parseLoginReply(
      "ci\x03"
      "0\x03");
  EXPECT_EQ(bare.code, '0');
  EXPECT_EQ(bare.name, "");
  // Fields that the reply leaves out become "" or 0, so a short reply is no failure.
  EXPECT_EQ(bare.remaining, 0);
  // "12ab" gives 0 rather than 12: a count that is not wholly a number is not used in part.
  EXPECT_EQ(parseLoginReply("ci\x03"
                            "2\x03n\x03t\x03"
                            "c\x03"
                            "e\x03x\x03"
                            "12ab\x03")
                .remaining,
            0);

  // Three fields, u1 to u3, stand between the e-mail and the address. They must be stepped over,
  // or the address and the resident number would be read from the wrong places.
  MemberReply member = parseMemberReply(
      "ci\x03"
      "1\x03n\x03t\x03"
      "c\x03"
      "e\x03u1\x03u2\x03u3\x03"
      "addr\x03"
      "8001011234567\x03");
  EXPECT_EQ(member.code, '1');
  EXPECT_EQ(member.address, "addr");
  EXPECT_EQ(member.residentNumber, "8001011234567");

  FindIdReply found = parseFindIdReply(
      "cs\x03"
      "0\x03myid\x03mypw\x03");
  EXPECT_EQ(found.code, '0');
  EXPECT_EQ(found.id, "myid");
  EXPECT_EQ(found.password, "mypw");
  EXPECT_EQ(parseFindIdReply("cs\x03"
                             "1\x03")
                .id,
            "");
}

}  // namespace
