// The table server's side of a connection fed arbitrary bytes: frames cut
// from the input, each decoded and, when well-formed, handled by a session
// on a small table. Nothing may crash; a decoded request always gets a reply
// that decodes again; a bad frame ends the connection.
//
// The input cannot know the session's random challenge, so the harness
// stands in for a client's key: a LogIn whose proof is the bare password
// is signed over the session's challenge (asked first when the input did
// not), with this program's protocol version, as the real client does.
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzCheck.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServedSession.h"
#include "platform/table/served/ServerLink.h"

namespace {

constexpr char kPassword[] = "pw";

constexpr const char* kTableFiles[] = {"T.DBF", "T.NSX", "T.SMT"};

// A table with tags and a memo, made once; each input works on a fresh copy.
const std::filesystem::path& templateFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = fuzzFolder() / "template";
    std::filesystem::create_directories(f);
    xb::setLockTimeout(std::chrono::milliseconds(5));
    const xb::Layout layout = {{"NO", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"FARE", 'N', 7, 0},
                               {"PAID", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
    fuzzCheck(xb::createTable(f / "T.DBF", layout, 8).isOk(), "the template table is made");
    xb::Table t;
    fuzzCheck(t.open(f / "T.DBF", xb::OpenMode::Exclusive).isOk(), "the template opens");
    (void)t.indexTag({"NO", "NO", "", false, false});
    (void)t.indexTag({"NAME", "NAME+NO", "FARE > 100", true, false});
    for (int i = 1; i <= 30; ++i) {
      (void)t.appendBlank();
      (void)t.setString("NO", std::to_string(i));
      (void)t.setString("NAME", "N" + std::to_string(i % 4));
      (void)t.setInt("FARE", i * 37);
      if (i % 5 == 0) (void)t.setMemo("NOTE", "memo " + std::to_string(i));
      (void)t.commit();
    }
    return f;
  }();
  return folder;
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The template's files, read once. They are written back through streams,
// which go on after a signal (libFuzzer's alarm) interrupts a write; a
// kernel-side file copy gives up with EINTR instead.
const std::vector<std::string>& templateBytes() {
  static const std::vector<std::string> bytes = [] {
    std::vector<std::string> files;
    for (const char* name : kTableFiles) files.push_back(readWhole(templateFolder() / name));
    return files;
  }();
  return bytes;
}

// The request as a client would send it: see the file's opening comment.
xb::served::Request signedByTheHarness(xb::ServedSession& session, const xb::served::LogInKey& key,
                                       xb::served::Request request, std::string* challenge) {
  if (request.op != xb::served::Op::LogIn || request.bytes(2) != kPassword) return request;
  if (challenge->empty()) {
    bool end = false;
    *challenge =
        session
            .handle({xb::served::Op::Challenge, 0, 0, {int64_t(xb::kServerProtocolVersion)}}, &end)
            .bytes;
  }
  request.args[0] = int64_t(xb::kServerProtocolVersion);
  request.args[2] = xb::served::logInProof(key, *challenge, request.bytes(1));
  return request;
}

}  // namespace

// Input: frames as a client sends them (4-byte big-endian length, body).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzzFolder() / "data";
  std::filesystem::create_directories(folder);
  for (size_t i = 0; i < std::size(kTableFiles); ++i) {
    fuzzWriteFile(folder / kTableFiles[i], templateBytes()[i]);
    fuzzCheck(std::filesystem::file_size(folder / kTableFiles[i]) == templateBytes()[i].size(),
              "the table's copy is whole");
  }
  xb::TableServerSettings settings;
  settings.folder = folder;
  settings.password = kPassword;
  static const xb::served::LogInKey key = xb::served::LogInKey::derive(
      kPassword, std::string(xb::served::kLogInSaltBytes, 's'), xb::served::kFewestLogInRounds);
  xb::ServedSession session(settings, nullptr, key);
  std::string challenge;
  std::string_view rest = fuzzBytes(data, size);
  while (rest.size() >= xb::served::kFrameHeaderBytes) {
    const uint32_t length = xb::served::frameLength(rest.data());
    rest.remove_prefix(xb::served::kFrameHeaderBytes);
    if (length > session.frameLimit() || length > rest.size()) break;  // refused, or cut short
    const std::string_view body = rest.substr(0, length);
    rest.remove_prefix(length);
    xb::served::Request request;
    std::string why;
    if (!xb::served::decodeRequest(body, &request, &why)) {
      fuzzCheck(!why.empty(), "a refused request says why");
      break;
    }
    request = signedByTheHarness(session, key, std::move(request), &challenge);
    bool end = false;
    const xb::served::Reply reply = session.handle(request, &end);
    if (request.op == xb::served::Op::Challenge && reply.code == xb::StatusCode::Ok)
      challenge = reply.bytes;
    const QByteArray encoded = xb::served::encodeReply(reply);
    xb::served::Reply again;
    fuzzCheck(xb::served::decodeReply(std::string_view(encoded.constData(), size_t(encoded.size())),
                                      &again, &why),
              "every reply decodes");
    fuzzCheck(again.code == reply.code && again.message == reply.message, "a reply keeps its status");
    fuzzCheck(reply.code == xb::StatusCode::Ok || !reply.message.isEmpty(),
              "a failure is told in words");
    if (end) break;
  }
  return 0;
}
