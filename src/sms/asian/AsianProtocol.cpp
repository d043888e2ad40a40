// Framing and reply reading of the TCP text service.
#include "sms/asian/AsianProtocol.h"

#include <charconv>

namespace sms::asian {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

const char* const kDealerCode = "vantorel";

}  // namespace

std::string cleanField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field)
    if (c != kEtx && c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

std::string buildRequest(std::string_view command, const std::vector<std::string>& fields) {
  std::string out(command);
  for (const std::string& field : fields) {
    out += kEtx;
    out += cleanField(field);
  }
  out += kEtx;
  out += "\r\n";
  return out;
}

std::string loginRequest(std::string_view id, std::string_view password) {
  return buildRequest("CI", {"3", lower(id), lower(password)});
}

std::string memberReadRequest(std::string_view id, std::string_view password) {
  return buildRequest("CI", {"1", lower(id), lower(password)});
}

std::string signUpRequest(std::string_view id, std::string_view password, const MemberDetails& m) {
  return buildRequest("CC", {lower(id), lower(password), m.name, m.telephone, m.residentNumber,
                             m.company, m.email, m.address, kDealerCode, kDealerCode});
}

std::string findIdRequest(std::string_view name, std::string_view residentNumber) {
  return buildRequest("CS", {std::string(name), std::string(residentNumber)});
}

std::string changeRequest(std::string_view newPassword, const MemberDetails& m) {
  return buildRequest("CU", {lower(newPassword), m.name, m.telephone, m.residentNumber, m.company,
                             m.email, m.address});
}

std::string sendRequest(std::string_view phoneDigits, std::string_view callbackDigits,
                        std::string_view text) {
  return buildRequest("S1",
                      {std::string(phoneDigits), std::string(callbackDigits), std::string(text)});
}

std::string keepAliveRequest() { return buildRequest("ZZ", {}); }

void ReplySplitter::feed(std::string_view bytes, const LineHandler& handler) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lf);
    if (dropping_) {
      if (lf != std::string_view::npos) dropping_ = false;
    } else if (piece.size() >= kBufferSize - 1 - pending_.size()) {
      // A line of 1,023 bytes or more cannot be held: give it up up to its LF.
      pending_.clear();
      dropping_ = lf == std::string_view::npos;
    } else {
      pending_.append(piece);
      if (lf != std::string_view::npos) {
        std::string line;
        line.swap(pending_);
        const size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);
        handler(line);
      }
    }
    if (lf == std::string_view::npos) return;
    bytes.remove_prefix(lf + 1);
  }
}

std::string ReplyFields::next() {
  const size_t etx = rest_.find(kEtx);
  if (etx == std::string_view::npos) {
    rest_ = {};
    return {};
  }
  std::string field(rest_.substr(0, etx));
  rest_.remove_prefix(etx + 1);
  return field;
}

std::string replyName(std::string_view line) { return ReplyFields(line).next(); }

char replyCode(std::string_view line) { return line.size() >= 4 ? line[3] : '\0'; }

namespace {

// The fields of a reply after its name and code; the code goes to `reply`.
template <class Reply>
ReplyFields bodyFields(std::string_view line, Reply& reply) {
  reply.code = replyCode(line);
  ReplyFields fields(line);
  fields.skip(2);
  return fields;
}

// The member's name, telephone, company and e-mail, in that order.
template <class Reply>
void readContact(ReplyFields& fields, Reply& reply) {
  reply.name = fields.next();
  reply.telephone = fields.next();
  reply.company = fields.next();
  reply.email = fields.next();
}

}  // namespace

LoginReply parseLoginReply(std::string_view line) {
  LoginReply reply;
  ReplyFields fields = bodyFields(line, reply);
  readContact(fields, reply);
  reply.expiry = fields.next();
  const std::string remaining = fields.next();
  int64_t value = 0;
  auto [end, error] = std::from_chars(remaining.data(), remaining.data() + remaining.size(), value);
  reply.remaining = error == std::errc() && end == remaining.data() + remaining.size() ? value : 0;
  reply.address = fields.next();
  return reply;
}

MemberReply parseMemberReply(std::string_view line) {
  MemberReply reply;
  ReplyFields fields = bodyFields(line, reply);
  readContact(fields, reply);
  fields.skip(3);
  reply.address = fields.next();
  reply.residentNumber = fields.next();
  return reply;
}

FindIdReply parseFindIdReply(std::string_view line) {
  FindIdReply reply;
  ReplyFields fields = bodyFields(line, reply);
  reply.id = fields.next();
  reply.password = fields.next();
  return reply;
}

}  // namespace sms::asian
