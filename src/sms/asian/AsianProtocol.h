// The TCP text service's protocol (아시안소프트): requests are a two-letter
// command and ETX-led fields ended by ETX CR LF; replies are LF-ended lines of
// ETX-ended fields whose first field names the reply and whose fourth byte is
// the result code. Texts are CP949 bytes, sent byte for byte.
//
// The service escapes nothing, so every field is cleaned of ETX, CR, LF and
// NUL before framing: a message loaded from a file with LF lines, or a pasted
// ETX, must not split a request and reach the server as a second command.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sms::asian {

constexpr char kEtx = '\x03';
constexpr uint16_t kDefaultPort = 30002;

// The field without ETX, CR, LF and NUL.
std::string cleanField(std::string_view field);
// command, then ETX + cleaned field for each field, then ETX CR LF.
std::string buildRequest(std::string_view command, const std::vector<std::string>& fields);

// The requests of the windows. Ids and passwords are sent lower-cased.
std::string loginRequest(std::string_view id, std::string_view password);       // CI 3
std::string memberReadRequest(std::string_view id, std::string_view password);  // CI 1
struct MemberDetails {
  std::string name, telephone, residentNumber, company, email, address;
};
std::string signUpRequest(std::string_view id, std::string_view password,
                          const MemberDetails& member);  // CC, dealer code twice
std::string findIdRequest(std::string_view name, std::string_view residentNumber);     // CS
std::string changeRequest(std::string_view newPassword, const MemberDetails& member);  // CU
std::string sendRequest(std::string_view phoneDigits, std::string_view callbackDigits,
                        std::string_view text);  // S1
std::string keepAliveRequest();                  // ZZ

// Cuts the received bytes into reply lines as a 1,024-byte receive buffer
// does: a line is the text before LF (up to a NUL within it). A line that
// fills 1,023 bytes without LF cannot be held: it is dropped up to the next
// LF instead of stalling the connection.
class ReplySplitter {
 public:
  static constexpr size_t kBufferSize = 1024;
  using LineHandler = std::function<void(std::string_view line)>;

  // Hands every line completed by `bytes` to `handler`, in order.
  void feed(std::string_view bytes, const LineHandler& handler);
  size_t pending() const { return pending_.size(); }

 private:
  std::string pending_;
  bool dropping_ = false;  // inside an over-long line, waiting for its LF
};

// Reads the fields of one reply line in order. A field is the text before
// the next ETX; a field that no ETX follows reads as empty; reading never
// goes past the line's end.
class ReplyFields {
 public:
  explicit ReplyFields(std::string_view line) : rest_(line) {}
  std::string next();
  void skip(int count) {
    for (int i = 0; i < count; ++i) next();
  }

 private:
  std::string_view rest_;
};

// The reply's name (its first field), e.g. "ci".
std::string replyName(std::string_view line);
// The result code: the line's fourth byte; 0 when the line is shorter.
char replyCode(std::string_view line);

// "ci" to a login (CI 3): code '0' logged in, '1' contract ended, '2' no
// messages left, '3' wrong id or password, '4' id in use.
struct LoginReply {
  char code = 0;
  std::string name, telephone, company, email, expiry, address;
  int64_t remaining = 0;  // 0 when not a number
};
LoginReply parseLoginReply(std::string_view line);

// "ci" to a member read (CI 1): codes '0'-'2' carry the data.
struct MemberReply {
  char code = 0;
  std::string name, telephone, company, email, address, residentNumber;
};
MemberReply parseMemberReply(std::string_view line);

// "cs": code '0' found with the account id and password.
struct FindIdReply {
  char code = 0;
  std::string id, password;
};
FindIdReply parseFindIdReply(std::string_view line);

}  // namespace sms::asian
